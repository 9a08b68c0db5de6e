#include "frontend/LevelSelect.h"

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/MapController.h"
#include "frontend/Wiring.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"
#include "world/Levels.h"

namespace dv {

LevelSelect::LevelSelect() = default;
LevelSelect::~LevelSelect() = default;

void LevelSelect::awake() {
  if (!checkWiring(*this, "LevelSelect", {{"map", map}, {"levelCards", levelCards}, {"dayText", dayText}}))
    return;
  saveFile = std::make_unique<SaveFile>(keys::save::file);
  progress = checkLockedLevels(*saveFile);
  if (map->enabled()) {  // switched off when its own wiring is missing
    map->unlock(progress.finished);
    map->unlockMaps(progress.day);
  }
  dayText->text = dv::dayText(progress.day);

  levelCards->select(PreferenceStore::instance().getInt(keys::prefs::lastLevel, 0));
  levelCards->onShow = [](int index) {
    auto& prefs = PreferenceStore::instance();
    prefs.setString(keys::prefs::levelNumber, levels::sceneName(index + 1));
    prefs.setInt(keys::prefs::lastLevel, index);
  };
}

void LevelSelect::selectLevel(const std::string& worldLevel) {
  if (saveFile) saveFile->saveString(keys::save::levelNumber, keys::scenes::levelPrefix + worldLevel);
  sceneManager().loadScene(keys::scenes::garage);
}

void LevelSelect::onDestroy() {
  if (saveFile) saveFile->sync();
}

}  // namespace dv
