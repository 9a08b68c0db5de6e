#include "frontend/LevelProgress.h"

#include "frontend/FrontendKeys.h"
#include "frontend/LockLevel.h"
#include "platform/storage/SaveFile.h"

namespace dv {

LevelProgress checkLockedLevels(SaveFile& save) {
  LevelProgress progress;
  for (int level = 2; level <= LockLevel::levels; ++level)
    if (save.loadInt(keys::save::levelUnlockedPrefix + std::to_string(level), 0) == 1) ++progress.finished;
  progress.day = progress.finished + 1;
  save.saveString(keys::save::levelNumber, levelScene(progress.day));
  save.saveString(keys::save::dayNumber, std::to_string(progress.day));
  return progress;
}

bool levelUnlocked(const SaveFile& save, int level) {
  if (level < 1 || level > LockLevel::levels) return false;
  return level == 1 || save.loadInt(keys::save::levelUnlockedPrefix + std::to_string(level), 0) == 1;
}

std::string levelScene(int level) { return "Level1." + std::to_string(level); }

std::string dayText(int day) { return texts::dayPrefix + std::to_string(day); }

}  // namespace dv
