#include "frontend/LevelSelect.h"

#include "world/Levels.h"
#include "frontend/MapController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"

namespace dv {

LevelSelect::LevelSelect() = default;
LevelSelect::~LevelSelect() = default;

void LevelSelect::awake() {
  saveFile = std::make_unique<SaveFile>(".dted.sf");
  checkLockedLevels();
}

void LevelSelect::checkLockedLevels() {
  for (levelIndex = 2; levelIndex <= levels::kCount; ++levelIndex)
    if (saveFile->loadInt("level1:" + std::to_string(levelIndex), 0) == 1) ++finishedLevels;
  if (map) {
    map->unlock(finishedLevels);
    map->unlockMaps(finishedLevels + 1);
  }
  int day = finishedLevels + 1;
  saveFile->saveString("levelnumber", levels::sceneName(day));
  saveFile->saveString("daynumber", std::to_string(day));
  if (currentDay) currentDay->text = "Day " + std::to_string(day);
}

void LevelSelect::selectLevel(const std::string& worldLevel) {
  log::info("loaded");
  if (saveFile) saveFile->saveString("levelnumber", "Level" + worldLevel);
  sceneManager().loadScene("shopscene");
}

void LevelSelect::onDestroy() {
  if (saveFile) saveFile->sync();
}

}  // namespace dv
