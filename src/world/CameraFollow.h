#pragma once
// Keeps the level camera locked to the car, ahead of and above it, and widens the view to an
// orthographic size of 16 once the level is finished.
#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Camera;
class RunStats;

class CameraFollow : public Component {
 public:
  /// Offset of the camera from the car along z, in world units.
  float cameraDistance = -10;
  /// Offset of the camera ahead of the car along x, in world units.
  float leadDistance = 3.2f;
  Camera* cam = nullptr;
  /// The run whose finish widens the view; set by the level builder.
  RunStats* runStats = nullptr;
  bool canZoomOut = true;

  void start() override;
  void fixedUpdate() override;

 private:
  GameObject* player = nullptr;
  unsigned playerSeen_ = 0;  // the scene's objects version when the car was looked for
  /// Offset of the camera above the car, in world units.
  float height = 3.5f;
};

}  // namespace dv
