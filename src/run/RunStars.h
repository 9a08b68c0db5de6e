#pragma once
// The stars of a finished run: one for reaching the goal, one for a time within the level's
// time par, one for at least the level's kill par. They light up on the results panel, and
// the level's best count is kept in the save file.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"

namespace dv {

class Image;
class RunStats;
class LevelController;

class RunStars : public Component {
 public:
  // Set by the results builder.
  RunStats* runStats = nullptr;
  LevelController* level = nullptr;
  std::array<Image*, 3> stars{};
  /// The level's number, and its pars (0: that star cannot be earned).
  int levelNumber = 0;
  int parTime = 0;
  int parKills = 0;

  /// Stars a run earns with this finish time (whole seconds) and kills.
  static int earned(int seconds, int kills, int parTime, int parKills);

  void start() override;
  void onDestroy() override;

 private:
  void show(int seconds, int kills);
  uint64_t token_ = 0;
};

}  // namespace dv
