#pragma once
// How far the player has come, as the garage and the map count it from the save file.
#include <string>

namespace dv {

class SaveFile;

struct LevelProgress {
  /// Levels unlocked beyond the first ("level1:" + n is 1 for n from 2 to the last level).
  int finished = 0;
  /// The day's level: the one after the finished ones.
  int day = 1;
};

/// Counts the finished levels and stores the day's level ("levelnumber") and the day
/// ("daynumber") in the save file.
LevelProgress checkLockedLevels(SaveFile& save);

/// Whether level `level` may be played: level 1 always, a later one once "level1:" + level
/// is 1. Numbers outside the game's levels are never playable.
bool levelUnlocked(const SaveFile& save, int level);

/// "Day " + day, as the garage and the map show it.
std::string dayText(int day);

}  // namespace dv
