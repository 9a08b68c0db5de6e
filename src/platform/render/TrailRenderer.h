#pragma once
// A fading ribbon behind a moving object (the gun's tracers). Points live `time` seconds of
// game time in a fixed ring buffer; the strip narrows from startWidth at the object to
// endWidth at the oldest point. When the object jumps (a pooled tracer put at a new muzzle
// without being reset) the old trail is dropped instead of being joined to the new place.
#include <SDL.h>

#include <vector>

#include "platform/render/Renderer.h"

namespace dv {

class TrailRenderer : public Renderer {
 public:
  DV_CLONEABLE(TrailRenderer)

  static constexpr int kCapacity = 128;

  float time = 0.2f;
  float startWidth = 0.1f;
  float endWidth = 0;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  /// A move this much off the object's recent motion in one frame breaks the trail.
  float teleportDistance = 5;

  void clear();
  /// Points kept (the object's current position is drawn as the head on top of these).
  int pointCount() const { return count_; }
  /// Oldest first.
  Vec2 point(int i) const { return points_[(head_ + kCapacity - count_ + i) % kCapacity].pos; }

  Rect bounds() const override;
  void draw(Graphics& g, const Camera& cam) override;
  void fingerprint(FrameFingerprint& f) const override;
  void onEnable() override;
  void lateUpdate() override;

 private:
  struct Point {
    Vec2 pos;
    double born;
  };
  void add(Vec2 p, double now);

  Point points_[kCapacity]{};
  int head_ = 0;   // next slot to write
  int count_ = 0;
  bool tracked_ = false;
  Vec2 lastPos_{};
  Vec2 lastMove_{};
  float lastDt_ = 0;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace dv
