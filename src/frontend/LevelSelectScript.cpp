/*
 * Counts the unlocked levels on waking, passes the count to the map if one is wired, and stores
 * the day's level and number. A tapped level then overwrites the stored level name before the next
 * scene is asked for; the save file is synced when the component is destroyed.
 */
#include "frontend/LevelSelectScript.h"

#include "frontend/LockLevel.h"
#include "frontend/MapController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"

namespace dv {

LevelSelectScript::LevelSelectScript() = default;
LevelSelectScript::~LevelSelectScript() = default;

void LevelSelectScript::awake() {
  es3File = std::make_unique<SaveFile>(".dted.sf");
  CheckLockedLevels();
}

// Expects finishedlevels to be 0 on entry, since it counts up from the value it finds.
void LevelSelectScript::CheckLockedLevels() {
  for (levelIndex = 2; levelIndex <= LockLevel::levels; ++levelIndex)
    if (es3File->loadInt("level1:" + std::to_string(levelIndex), 0) == 1) ++finishedlevels;
  if (mapscript) {
    mapscript->unlock(finishedlevels);
    mapscript->unlockmaps(finishedlevels + 1);
  }
  int day = finishedlevels + 1;
  es3File->saveString("levelnumber", "Level1." + std::to_string(day));
  es3File->saveString("daynumber", std::to_string(day));
  if (currentday) currentday->text = "Day " + std::to_string(day);
}

void LevelSelectScript::Selectlevel(const std::string& worldLevel) {
  log::info("loaded");
  // A marker text of "1.7" is stored as "Level1.7".
  if (es3File) es3File->saveString("levelnumber", "Level" + worldLevel);
  sceneManager().loadScene("shopscene");
}

void LevelSelectScript::onDestroy() {
  if (es3File) es3File->sync();
}

}  // namespace dv
