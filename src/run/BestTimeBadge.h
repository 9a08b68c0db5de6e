#pragma once
// The best time on the results panel, beside the run's own: "Best " + the level's best finish
// in whole seconds, or "New best!" when this run beat it (or is the level's first finish),
// with a button that starts the level again at once against the new best's ghost.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace dv {

class Text;
class GameObject;
class RunStats;
class PauseMenu;

class BestTimeBadge : public Component {
 public:
  // Set by the results builder.
  RunStats* runStats = nullptr;
  PauseMenu* menu = nullptr;
  Text* label = nullptr;
  GameObject* raceButton = nullptr;
  std::string level;

  void start() override;
  void onDestroy() override;
  /// The race button: the ghost on, the level again.
  void race();

 private:
  void show();
  uint64_t token_ = 0;
};

}  // namespace dv
