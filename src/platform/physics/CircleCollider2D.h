#pragma once
#include "platform/physics/Collider2D.h"

namespace dv {

/// A circle around the offset; the radius grows with the larger of the object's scales.
class CircleCollider2D : public Collider2D {
 public:
  DV_CLONEABLE(CircleCollider2D)
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  void buildShapes(ShapeBuilder& b) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace dv
