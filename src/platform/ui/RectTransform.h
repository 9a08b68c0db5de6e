#pragma once
// Where an interface object sits: a rectangle placed against its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an anchored position and
// a size delta, all in canvas units with y up. Scale and rotation come from the object's
// transform and turn about the pivot (gauge needles: transform().setLocalRotation(deg)).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class Canvas;

/// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 inverse() const;
  /// Length of the mapped unit y axis (how much text is scaled).
  float scaleY() const;
  static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  /// Turn by degrees and scale about a point.
  static Affine2 about(Vec2 point, float degrees, Vec2 scale);
};

class RectTransform : public Component {
 public:
  DV_CLONEABLE(RectTransform)

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  /// Stretches over the whole parent (anchors 0..1, no size delta, centred).
  void stretch();

  /// The rectangle in its parent's space, from the parent's rectangle.
  Rect rect() const;
  /// The parent's rectangle: the parent's own when it is an interface object, else the canvas.
  Rect parentRect() const;
  /// The rectangle laid out inside a given parent rectangle.
  Rect rectIn(const Rect& parent) const;
  /// Maps this object's space (the space its rect() is in, after its own scale and
  /// rotation) to canvas space.
  Affine2 canvasMatrix() const;
  /// This object's own scale and rotation about its pivot, for a rect laid out already.
  Affine2 localMatrix(const Rect& r) const;
  /// The canvas this object draws on (the nearest one above it), or null.
  Canvas* canvas() const;
};

/// The rectangle of a canvas in canvas units (origin at the lower left).
Rect canvasRect(const Canvas& c);

}  // namespace dv
