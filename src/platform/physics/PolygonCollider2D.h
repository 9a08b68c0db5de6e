#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace dv {

/// A closed outline in the object's local space. A convex outline of up to 8 points is one
/// shape; a larger or concave one is cut into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  DV_CLONEABLE(PolygonCollider2D)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> pts);

 protected:
  void buildShapes(ShapeBuilder& b) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace dv
