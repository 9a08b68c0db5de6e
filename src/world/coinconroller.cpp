/*
 * Waits for iscollected, then moves the coin each frame until collecttime is used up; the defaults
 * lift it about 0.4 units.
 */
#include "world/coinconroller.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace dv {

void coinconroller::update() {
  if (!iscollected || gameObject().destroying()) return;
  float dt = Time::deltaTime();
  if (collecttime > 0) {
    transform().translateLocal({0.15f * coinspeed * dt, coinspeed * dt, 0});
    collecttime -= dt;
  } else {
    destroy(&gameObject());
  }
}

}  // namespace dv
