/*
 * Gives a collider one circle, rebuilt when an awake collider's radius changes.
 */
#include "platform/physics/CircleCollider2D.h"

namespace dv {

void CircleCollider2D::setRadius(float r) {
  radius_ = r;
  rebuild();
}

void CircleCollider2D::buildShapes(ShapeBuilder& b) const { b.circle(offset(), radius_); }

}  // namespace dv
