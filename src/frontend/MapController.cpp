#include "frontend/MapController.h"

#include <algorithm>

#include "frontend/SceneLoader.h"
#include "frontend/mapscroll.h"
#include "platform/core/GameObject.h"

namespace dv {

void MapController::start() { chechaudioobject(); }

void MapController::unlock(int finished) {
  size_t shown = 0;
  if (numberoflevels >= 1 && finished >= 1)
    shown = std::min(dash.size(), static_cast<size_t>(finished) * static_cast<size_t>(std::max(NuOfDash, 0)));
  for (size_t i = 0; i < dash.size(); ++i)
    if (dash[i]) dash[i]->setActive(i < shown);
}

void MapController::unlockmaps(int finishedlvls) {
  std::array<bool, 3> locked;
  int page;
  if (finishedlvls >= 30) {
    locked = {false, false, false};
    isunloacked = {true, true, true};
    page = 2;
  } else if (finishedlvls >= 15) {
    locked = {false, false, true};
    isunloacked = {true, true, false};
    page = 1;
  } else {
    locked = {false, true, true};
    isunloacked = {true, false, false};
    page = 0;
  }
  for (int i = 0; i < 3; ++i)
    if (lvllock[i]) lvllock[i]->setActive(locked[i]);
  if (mapscroll) mapscroll->currentmap = page;
}

void MapController::startgame() { startRoutine(loadasync("shopscene", loadingscreen, slider, progresstext)); }

void MapController::LoadLevel(const std::string& scenename) {
  startRoutine(loadasync(scenename, loadingscreen, slider, progresstext));
}

}  // namespace dv
