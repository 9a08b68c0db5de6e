/*
 * Places the camera at a fixed offset from the car on every physics step and eases the zoom out
 * while camerazomeout is set.
 */
#include "world/camira_controller.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace dv {

bool camira_controller::camerazomeout = false;

// The flag is static and would otherwise carry over into the next level.
void camira_controller::start() { camerazomeout = false; }

void camira_controller::fixedUpdate() {
  player = gameObject().scene().findWithTag("player");
  if (!player) return;
  Vec3 p = player->transform().position();
  transform().setPosition({p.x + playerfollowspeed, p.y + height, p.z + cameradistance});
  if (camerazomeout && canzoomout && cam) {
    float s = cam->orthographicSize;
    // From size 8, a 0.02 s step adds 8 * 0.014, giving 8.112.
    cam->orthographicSize = s + (16 - s) * std::clamp(Time::deltaTime() * 0.7f, 0.0f, 1.0f);
  }
}

}  // namespace dv
