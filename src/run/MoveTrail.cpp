/*
 * Steps the object along its right axis by speed times frame time, keeping z.
 */
#include "run/MoveTrail.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace dv {

void MoveTrail::update() {
  Vec2 d = transform().right() * (static_cast<float>(moveSpeed) * Time::deltaTime());
  transform().setPosition(transform().position() + Vec3{d.x, d.y, 0});
}

}  // namespace dv
