/*
 * Counts the save file's per-level unlock flags, derives the day from that count and writes the
 * day back in the same pass; a separate check answers for one level and writes nothing.
 */
#include "frontend/LevelProgress.h"

#include "frontend/FrontendKeys.h"
#include "world/Levels.h"
#include "platform/storage/SaveFile.h"

namespace dv {

LevelProgress checkLockedLevels(SaveFile& save) {
  LevelProgress progress;
  for (int level = 2; level <= levels::kCount; ++level)
    if (save.loadInt(keys::save::kLevelUnlockedPrefix + std::to_string(level), 0) == 1) ++progress.finished;
  // With levels 2, 3 and 4 unlocked, finished is 3 and the day is 4.
  progress.day = progress.finished + 1;
  save.saveString(keys::save::kLevelNumber, levels::sceneName(progress.day));
  save.saveString(keys::save::kDayNumber, std::to_string(progress.day));
  return progress;
}

bool levelUnlocked(const SaveFile& save, int level) {
  if (level < 1 || level > levels::kCount) return false;
  return level == 1 || save.loadInt(keys::save::kLevelUnlockedPrefix + std::to_string(level), 0) == 1;
}


std::string dayText(int day) { return texts::kDayPrefix + std::to_string(day); }

}  // namespace dv
