#include "frontend/MapController.h"

#include <algorithm>

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/SceneLoader.h"
#include "platform/core/GameObject.h"

namespace dv {

void MapController::start() { checkAudioObject(); }

void MapController::unlock(int finished) {
  size_t shown = 0;
  if (levelCount >= 1 && finished >= 1)
    shown = std::min(dash.size(), static_cast<size_t>(finished) * static_cast<size_t>(std::max(dashCount, 0)));
  for (size_t i = 0; i < dash.size(); ++i)
    if (dash[i]) dash[i]->setActive(i < shown);
}

void MapController::unlockMaps(int day) {
  std::array<bool, 3> locked;
  int page;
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
  for (int i = 0; i < 3; ++i)
    if (pageLocks[i]) pageLocks[i]->setActive(locked[i]);
  if (mapCarousel) mapCarousel->select(page);
}

void MapController::startGame() {
  startRoutine(loadAsync(keys::scenes::garage, loadingScreen, slider, progressText));
}

void MapController::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

}  // namespace dv
