#pragma once
// A built-in driver that plays a level as a careful player would, by pressing the same
// on-screen buttons a player presses: gas, tilt to keep the car level over crests and
// landings, boost on climbs and where the tank alone will not reach the goal, shoot at zombies
// ahead. Level builders add one to a level when
// the program was started with the autopilot on.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class UiController;
class CarController;

class Autopilot : public Component {
 public:
  /// The driving controls it presses; set by the level builder.
  UiController* ui = nullptr;

  void start() override;
  void update() override;

 private:
  void press(int which, bool down);
  CarController* car_ = nullptr;
  bool held_[6] = {};
  float reverseLeft_ = 0;
  float stuckTime_ = 0;
  /// The goal line (found on the first frame with a car), the car's speed over the last few
  /// seconds in world units per second (how far the fuel left will carry it), and the seconds
  /// driven so far (the average means nothing before the first few).
  class GameObject* goal_ = nullptr;
  float averageSpeed_ = 0;
  float drivenTime_ = 0;
  /// Every object tagged as a zombie when the scene's object list was at enemiesVersion_.
  std::vector<class GameObject*> enemies_;
  unsigned enemiesVersion_ = 0;
  bool enemiesFound_ = false;
};

}  // namespace dv
