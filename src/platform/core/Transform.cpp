#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace dv {

namespace {
float safeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

// The world position of a local one below a parent at pp, scaled ps and turned by `turn`.
Vec3 placedBelow(Vec3 local, Vec3 pp, Vec3 ps, const Turn& turn) {
  Vec2 scaled{local.x * ps.x, local.y * ps.y};
  Vec2 rotated = turn(scaled);
  return {pp.x + rotated.x, pp.y + rotated.y, pp.z + local.z * ps.z};
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::markWorldStale() {
  // Nothing below a stale object is kept: a stale child's own children are stale already.
  worldStale_ = true;
  for (GameObject* child : owner_->children())
    if (Transform& t = child->transform(); !t.worldStale_) t.markWorldStale();
}

void Transform::refreshWorld() const {
  const Transform* p = parent();
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    Vec3 pp = p->position();
    Vec3 ps = p->lossyScale();
    float pr = p->rotation();
    worldPosition_ = placedBelow(localPosition_, pp, ps, p->worldTurn());
    worldRotation_ = pr + localRotation_;
    worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
  }
  worldStale_ = false;
  turnStale_ = true;
}

const Turn& Transform::worldTurn() const {
  if (worldStale_) refreshWorld();
  if (turnStale_) {
    worldTurn_ = Turn(worldRotation_);
    turnStale_ = false;
  }
  return worldTurn_;
}

Vec3 Transform::position() const {
  if (worldStale_) refreshWorld();
  return worldPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    setLocalPosition(world);
    return;
  }
  Vec3 pp = p->position();
  Vec3 ps = p->lossyScale();
  Vec2 d = p->worldTurn().inverse()(Vec2{world.x - pp.x, world.y - pp.y});
  setLocalPosition({safeDiv(d.x, ps.x), safeDiv(d.y, ps.y), safeDiv(world.z - pp.z, ps.z)});
}

Transform::WorldPose Transform::setWorldPose(Vec2 xy, float degrees) {
  const Transform* p = parent();
  if (!p) {
    localPosition_ = {xy.x, xy.y, localPosition_.z};
    localRotation_ = degrees;
    touch();
    return {xy, degrees};
  }
  // The same arithmetic as setPosition({xy, position().z}) followed by setRotation(degrees).
  Vec3 pp = p->position();
  Vec3 ps = p->lossyScale();
  float pr = p->rotation();
  const Turn& turn = p->worldTurn();
  float z = pp.z + localPosition_.z * ps.z;
  Vec2 d = turn.inverse()(Vec2{xy.x - pp.x, xy.y - pp.y});
  localPosition_ = {safeDiv(d.x, ps.x), safeDiv(d.y, ps.y), safeDiv(z - pp.z, ps.z)};
  localRotation_ = degrees - pr;
  touch();
  // What position() and rotation() now compute, from the parent's pose read above.
  return {placedBelow(localPosition_, pp, ps, turn).xy(), pr + localRotation_};
}

float Transform::rotation() const {
  if (worldStale_) refreshWorld();
  return worldRotation_;
}

void Transform::setRotation(float degrees) {
  const Transform* p = parent();
  setLocalRotation(p ? degrees - p->rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
  if (worldStale_) refreshWorld();
  return worldScale_;
}

Vec2 Transform::transformPoint(Vec2 local) const {
  Vec3 s = lossyScale();
  Vec2 r = worldTurn()(Vec2{local.x * s.x, local.y * s.y});
  Vec3 p = position();
  return {p.x + r.x, p.y + r.y};
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
  Vec3 p = position();
  Vec3 s = lossyScale();
  Vec2 d = worldTurn().inverse()(Vec2{world.x - p.x, world.y - p.y});
  return {std::fabs(s.x) > 1e-12f ? d.x / s.x : 0.0f, std::fabs(s.y) > 1e-12f ? d.y / s.y : 0.0f};
}

Vec2 Transform::right() const { return worldTurn()(Vec2{1, 0}); }
Vec2 Transform::up() const { return worldTurn()(Vec2{0, 1}); }

void Transform::translateLocal(Vec3 delta) {
  Vec2 d = worldTurn()(Vec2{delta.x, delta.y});
  Vec3 p = position();
  setPosition({p.x + d.x, p.y + d.y, p.z + delta.z});
}

}  // namespace dv
