#include "platform/render/TrailRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace dv {

void TrailRenderer::clear() {
  count_ = 0;
  head_ = 0;
}

void TrailRenderer::add(Vec2 p, double now) {
  points_[head_] = Point{p, now};
  head_ = (head_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
}

void TrailRenderer::onEnable() {
  Renderer::onEnable();
  verts_.reserve((kCapacity + 1) * 2);
  indices_.reserve(kCapacity * 6);
}

void TrailRenderer::lateUpdate() {
  double now = Time::time();
  float dt = Time::deltaTime();
  Vec2 p = transform().position().xy();
  if (tracked_) {
    Vec2 move = p - lastPos_;
    // Judge the jump against where the recent motion would have taken the object: a tracer
    // flying at 230 units/s covers more than teleportDistance per frame at low frame rates,
    // and that must not break its trail, while being put back at a muzzle must. Right after
    // a break the motion is unknown and the next move is taken as it comes.
    Vec2 expected = lastDt_ > 0 ? lastMove_ * (dt / lastDt_) : move;
    if ((move - expected).length() > teleportDistance) {
      clear();
      lastDt_ = 0;
    } else if (dt > 0) {
      lastMove_ = move;
      lastDt_ = dt;
    }
  }
  tracked_ = true;
  lastPos_ = p;
  // Drop points that have lived their time.
  while (count_ > 0) {
    const Point& oldest = points_[(head_ + kCapacity - count_) % kCapacity];
    if (now - oldest.born < time) break;
    --count_;
  }
  if (count_ == 0 || (p - points_[(head_ + kCapacity - 1) % kCapacity].pos).length() >= minVertexDistance)
    add(p, now);
}

Rect TrailRenderer::bounds() const {
  Vec2 p = transform().position().xy();
  float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
  for (int i = 0; i < count_; ++i) {
    Vec2 q = point(i);
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  float half = std::max(startWidth, endWidth) * 0.5f;
  return Rect{minX - half, minY - half, maxX - minX + 2 * half, maxY - minY + 2 * half};
}

void TrailRenderer::draw(Graphics& g, const Camera& cam) {
  if (count_ == 0 || time <= 0) return;
  double now = Time::time();
  Vec2 head = transform().position().xy();
  verts_.clear();
  indices_.clear();
  // Newest first: the head, then the kept points back to the oldest.
  int n = count_ + 1;
  auto at = [&](int k, double& born) -> Vec2 {
    if (k == 0) {
      born = now;
      return head;
    }
    const Point& pt = points_[(head_ + kCapacity - k) % kCapacity];
    born = pt.born;
    return pt.pos;
  };
  for (int k = 0; k < n; ++k) {
    double born;
    Vec2 p = at(k, born);
    Vec2 prev = p, next = p;
    double tmp;
    if (k > 0) prev = at(k - 1, tmp);
    if (k + 1 < n) next = at(k + 1, tmp);
    Vec2 dir = (prev - next).normalized();
    if (dir.x == 0 && dir.y == 0) dir = Vec2{1, 0};
    Vec2 normal{-dir.y, dir.x};
    float f = clamp01(static_cast<float>((now - born) / time));
    float half = lerp(startWidth, endWidth, f) * 0.5f;
    Color c{lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f), lerp(startColor.b, endColor.b, f),
            lerp(startColor.a, endColor.a, f)};
    SDL_Color k8 = toSdlColor(c);
    Vec2 a = cam.worldToPixel(p + normal * half), b = cam.worldToPixel(p - normal * half);
    verts_.push_back({{a.x, a.y}, k8, {0, 0}});
    verts_.push_back({{b.x, b.y}, k8, {0, 1}});
  }
  for (int k = 0; k + 1 < n; ++k) {
    int i = k * 2;
    for (int d : {0, 1, 2, 1, 3, 2}) indices_.push_back(i + d);
  }
  // Through the white texture, tinted by the corners: SDL's software renderer fills blended
  // untextured triangles through a temporary surface each (heap calls every frame), while it
  // copies textured ones straight into the frame.
  g.drawGeometry(g.whiteTexture(), verts_, indices_);
}

void TrailRenderer::fingerprint(FrameFingerprint& f) const {
  Renderer::fingerprint(f);
  f.add(count_);
  f.add(head_);
  // Kept points fade with time.
  if (count_ > 0) f.add(Time::time());
}

}  // namespace dv
