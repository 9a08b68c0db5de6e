/*
 * Hands an open line of points, shifted by the collider's offset, to the shape builder; new points
 * rebuild the shapes.
 */
#include "platform/physics/EdgeCollider2D.h"

namespace dv {

void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
  points_ = std::move(pts);
  rebuild();
}

void EdgeCollider2D::buildShapes(ShapeBuilder& b) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (Vec2 p : points_) pts.push_back(p + offset());
  b.edges(pts);
}

}  // namespace dv
