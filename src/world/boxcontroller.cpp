/*
 * Adds up game time until the crate is armed, then swaps it for its debris on the first hit that
 * shouldShatter accepts.
 */
#include "world/boxcontroller.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsTypes.h"
#include "world/ObstacleShatter.h"

namespace dv {

void boxcontroller::update() {
  if (startdelay < kObstacleArmDelay)
    startdelay += Time::deltaTime();
  else
    canexplode = true;
}

void boxcontroller::onCollisionEnter2D(const Collision2D& collision) {
  if (shattered_ || !shouldShatter(collision, explodevelocity, canexplode)) return;
  // Set before the swap, so further contacts are ignored.
  shattered_ = true;
  shatterInto(gameObject(), boxparts);
}

}  // namespace dv
