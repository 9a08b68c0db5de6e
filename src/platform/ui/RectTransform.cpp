/*
 * Lays out interface rectangles and builds the maps that turn and scale them. Layout recurses
 * upwards: each rectangle comes from its parent's, ending at the canvas. Scale and rotation stay
 * out of the rectangles and are gathered separately by canvasMatrix().
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace dv {

Affine2 Affine2::inverse() const {
  float det = a * d - b * c;
  // A map that flattens the plane has no inverse; the all-zero map sends every point to the origin
  // instead of dividing by almost zero.
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::scaleY() const { return std::sqrt(c * c + d * d); }

Affine2 Affine2::about(Vec2 p, float degrees, Vec2 s) {
  float cs = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
  Affine2 rs{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
  // Applied from right to left: p moves to the origin, is scaled, then turned, and moves back.
  return translate(p) * rs * translate(-p);
}

Rect canvasRect(const Canvas& c) {
  Vec2 s = c.size();
  return {0, 0, s.x, s.y};
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {};
}

namespace {
// The parent's interface rectangle, if the parent is an interface object (and not the canvas).
const RectTransform* uiParent(const GameObject& o) {
  GameObject* p = o.parent();
  // Stops below the canvas, so its direct children take their size from canvasRect() even if the
  // canvas object has a RectTransform.
  if (!p || p->getComponent<Canvas>()) return nullptr;
  return p->getComponent<RectTransform>();
}
}  // namespace

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = uiParent(gameObject())) return p->rect();
  if (Canvas* c = canvas()) return canvasRect(*c);
  return {0, 0, 1920, 1080};
}

Rect RectTransform::rectIn(const Rect& pr) const {
  Vec2 lo{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
  Vec2 hi{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
  // With equal anchors the size is sizeDelta alone: the defaults in a 1920 x 1080 parent give a
  // 100 x 100 rectangle at (910, 490).
  Vec2 size = hi - lo + sizeDelta;
  Vec2 ref{lerp(lo.x, hi.x, pivot.x), lerp(lo.y, hi.y, pivot.y)};
  Vec2 at = ref + anchoredPosition;
  return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return rectIn(parentRect()); }

Affine2 RectTransform::localMatrix(const Rect& r) const {
  const Transform& t = transform();
  Vec3 s = t.localScale();
  float rot = t.localRotation();
  if (rot == 0 && s.x == 1 && s.y == 1) return {};
  Vec2 p{r.x + pivot.x * r.w, r.y + pivot.y * r.h};
  return Affine2::about(p, rot, {s.x, s.y});
}

Affine2 RectTransform::canvasMatrix() const {
  Affine2 parent;
  if (const RectTransform* p = uiParent(gameObject())) parent = p->canvasMatrix();
  // The own matrix acts first, then those of the parents, so a turned parent carries its children
  // along.
  return parent * localMatrix(rect());
}

}  // namespace dv
