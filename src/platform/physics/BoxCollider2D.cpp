/*
 * Gives a collider a box outline; once awake, its setters rebuild the shapes.
 */
#include "platform/physics/BoxCollider2D.h"

namespace dv {

void BoxCollider2D::setSize(Vec2 s) {
  size_ = s;
  rebuild();
}

void BoxCollider2D::setEdgeRadius(float r) {
  edgeRadius_ = r;
  rebuild();
}

void BoxCollider2D::buildShapes(ShapeBuilder& b) const {
  Vec2 h = size_ * 0.5f, o = offset();
  const Vec2 corners[4] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
  // A negative radius leaves Box2D's default polygon radius in place.
  b.polygon(corners, edgeRadius_ > 0 ? edgeRadius_ * b.scale() : -1);
}

}  // namespace dv
