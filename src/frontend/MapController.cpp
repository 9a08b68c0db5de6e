/*
 * Turns a level count into visible dashes, open pages and the page on show, and starts scene loads
 * as routines on this component. Waking checks the page strip and the locks because unlockMaps
 * uses them without testing for null.
 */
#include "frontend/MapController.h"

#include <algorithm>

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/SceneLoader.h"
#include "frontend/Wiring.h"
#include "platform/core/GameObject.h"

namespace dv {

void MapController::awake() {
  checkWiring(*this, "MapController",
              {{"mapCarousel", mapCarousel}, {"pageLocks[0]", pageLocks[0]}, {"pageLocks[1]", pageLocks[1]},
               {"pageLocks[2]", pageLocks[2]}});
}

void MapController::start() { checkAudioObject(); }

void MapController::unlock(int finished) {
  size_t shown = 0;
  if (levelCount >= 1 && finished >= 1)
    shown = std::min(dashes.size(), static_cast<size_t>(finished) * static_cast<size_t>(std::max(dashCount, 0)));
  for (size_t i = 0; i < dashes.size(); ++i) dashes[i]->setActive(i < shown);
}

void MapController::unlockMaps(int day) {
  std::array<bool, 3> locked;
  int page;
  // Tested from the highest day down, so day 30 opens all three pages and day 29 only two.
  if (day >= 30) {
    locked = {false, false, false};
    isUnlocked = {true, true, true};
    page = 2;
  } else if (day >= 15) {
    locked = {false, false, true};
    isUnlocked = {true, true, false};
    page = 1;
  } else {
    locked = {false, true, true};
    isUnlocked = {true, false, false};
    page = 0;
  }
  for (int i = 0; i < 3; ++i) pageLocks[i]->setActive(locked[i]);
  mapCarousel->select(page);
}

void MapController::startGame() {
  startRoutine(loadAsync(keys::scenes::kGarage, loadingScreen, slider, progressText));
}

void MapController::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

}  // namespace dv
