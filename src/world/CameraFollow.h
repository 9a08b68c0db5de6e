#pragma once
// Keeps the level camera locked to the car, ahead of and above it, and widens the view to an
// orthographic size of 16 once the level is finished.
#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Camera;

class CameraFollow : public Component {
 public:
  float cameraDistance = -10;
  float playerFollowSpeed = 3.2f;
  static bool cameraZoomOut;
  Camera* cam = nullptr;
  bool canZoomOut = true;

  void start() override;
  void fixedUpdate() override;
  /// The car's offset on the y axis.
  float heightOffset() const { return height; }

 private:
  GameObject* player = nullptr;
  float height = 3.5f;
};

}  // namespace dv
