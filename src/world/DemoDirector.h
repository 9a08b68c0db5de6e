#pragma once
// The demo scene's director: keeps the camera on the buggy and the slider and title on its
// progress, and stops and starts the buggy's wheel motors.
#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Camera;
class Slider;
class Text;
class WheelJoint2D;

class DemoDirector : public Component {
 public:
  // Set by the demo scene's builder.
  GameObject* buggy = nullptr;
  Camera* camera = nullptr;
  Slider* slider = nullptr;
  Text* label = nullptr;
  WheelJoint2D* rear = nullptr;
  WheelJoint2D* front = nullptr;
  /// Length of the demo track, in world units: the slider's full length.
  float length = 60;
  /// Wheel-motor speed while driving, in degrees per second.
  float motorSpeed = -900;
  /// Most torque of the wheel motors, in newton-metres.
  float motorTorque = 800;
  bool driving = true;

  void start() override;
  void update() override;
  /// Stops a driving buggy, starts a standing one.
  void toggle();
};

}  // namespace dv
