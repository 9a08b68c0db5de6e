#include "world/CameraFollow.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace dv {

bool CameraFollow::cameraZoomOut = false;

void CameraFollow::start() { cameraZoomOut = false; }

void CameraFollow::fixedUpdate() {
  player = gameObject().scene().findWithTag("player");
  if (!player) return;
  Vec3 p = player->transform().position();
  transform().setPosition({p.x + playerFollowSpeed, p.y + height, p.z + cameraDistance});
  if (cameraZoomOut && canZoomOut && cam) {
    float s = cam->orthographicSize;
    cam->orthographicSize = s + (16 - s) * std::clamp(Time::deltaTime() * 0.7f, 0.0f, 1.0f);
  }
}

}  // namespace dv
