#include "world/CameraFollow.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "world/RunStats.h"
#include "world/WorldKeys.h"

namespace dv {

void CameraFollow::start() {
  if (!cam || !runStats) {
    log::error("{}: the level camera needs its camera and the level's run stats", gameObject().name);
    setEnabled(false);
  }
}

void CameraFollow::fixedUpdate() {
  // No car yet, or none at all (a level without a car template): the camera stays put.
  // The car is looked for again only when the scene's objects changed (none was freed
  // since, so the one kept is still there to ask) or it stopped being the car in view: a
  // look through every object of a busy level in each step cost more than the camera's move.
  Scene& scene = gameObject().scene();
  if (!player || playerSeen_ != scene.objectsVersion() || player->destroying() || !player->activeInHierarchy() ||
      player->tag != tags::kPlayer) {
    player = scene.findWithTag(tags::kPlayer);
    playerSeen_ = scene.objectsVersion();
  }
  if (!player) return;
  Vec3 p = player->transform().position();
  transform().setPosition({p.x + leadDistance, p.y + height, p.z + cameraDistance});
  if (runStats->cameraZoomOut && canZoomOut) {
    float s = cam->orthographicSize;
    cam->orthographicSize = s + (16 - s) * std::clamp(Time::deltaTime() * 0.7f, 0.0f, 1.0f);
  }
}

}  // namespace dv
