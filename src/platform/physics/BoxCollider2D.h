#pragma once
#include "platform/physics/Collider2D.h"

namespace dv {

/// A box centred on the offset; edgeRadius rounds its corners and grows it by that much.
class BoxCollider2D : public Collider2D {
 public:
  DV_CLONEABLE(BoxCollider2D)
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float r);

 protected:
  void buildShapes(ShapeBuilder& b) const override;

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace dv
