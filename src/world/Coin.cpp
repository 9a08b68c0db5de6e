/*
 * Leaves a coin alone until it is collected, then moves it each frame until collectTime runs out
 * and destroys it.
 */
#include "world/Coin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace dv {

void Coin::update() {
  if (!isCollected || gameObject().destroying()) return;
  float dt = Time::deltaTime();
  if (collectTime > 0) {
    // With the defaults the coin rises about 0.4 units and drifts about 0.06 forward.
    transform().translateLocal({0.15f * coinSpeed * dt, coinSpeed * dt, 0});
    collectTime -= dt;
  } else {
    destroy(&gameObject());
  }
}

}  // namespace dv
