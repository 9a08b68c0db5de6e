#include "world/Explosion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/ObjectPooler.h"

namespace dv {

void Explosion::start() {
  // Drawn in this order so a seeded run throws its pieces the same way every time.
  directionX = random::range(strengthX.x, strengthX.y);
  directionY = random::range(strengthY.x, strengthY.y);
  torque = random::range(strengthTorque.x, strengthTorque.y);
  if (auto* rb = gameObject().getComponent<Rigidbody2D>()) {
    rb->addForce({directionX, directionY}, ForceMode2D::Impulse);
    rb->addTorque(torque, ForceMode2D::Force);
  } else {
    log::warn("{}: a flung piece needs a rigid body", gameObject().name);
  }
  ObjectPooler::retire(gameObject(), kLifetime);
}

}  // namespace dv
