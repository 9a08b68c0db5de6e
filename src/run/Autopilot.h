#pragma once
// A built-in driver that plays a level as a careful player would, by pressing the same
// on-screen buttons a player presses: gas, tilt to keep the car level over crests and
// landings, boost on climbs, shoot at zombies ahead.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class UiController;
class CarController;

class Autopilot : public Component {
 public:
  /// Level builders add an Autopilot to a level while this is on.
  static bool active;

  UiController* ui = nullptr;

  void update() override;

 private:
  void press(int which, bool down);
  CarController* car_ = nullptr;
  bool held_[6] = {};
  float reverseLeft_ = 0;
  float stuckTime_ = 0;
  float lastX_ = 0;
  std::vector<class GameObject*> enemies_;
};

}  // namespace dv
