#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace dv {

/// An open line of segments (ground, walls); solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  DV_CLONEABLE(EdgeCollider2D)
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> pts);

 protected:
  void buildShapes(ShapeBuilder& b) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace dv
