#pragma once
// Keeps the level camera locked to the car, ahead of and above it, and widens the view to an
// orthographic size of 16 once the level is finished.
#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Camera;

class camira_controller : public Component {
 public:
  float cameradistance = -10;
  float playerfollowspeed = 3.2f;
  static bool camerazomeout;
  Camera* cam = nullptr;
  bool canzoomout = true;

  void start() override;
  void fixedUpdate() override;
  /// The car's offset on the y axis.
  float heightOffset() const { return height; }

 private:
  GameObject* player = nullptr;
  float height = 3.5f;
};

}  // namespace dv
