#pragma once
// The garage's Levels page summary: the day's level and how far the player has come. Filled
// once the garage controller has counted the levels.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class GarageController;
class Slider;
class Text;

class LevelSummary : public Component {
 public:
  GarageController* garageController = nullptr;
  Text* heading = nullptr;
  Text* finished = nullptr;
  Slider* progress = nullptr;

  void start() override;
};

/// "Level " + level.
std::string levelHeading(int level);
/// done + " of " + total + " finished".
std::string levelsFinishedText(int done, int total);

}  // namespace dv
