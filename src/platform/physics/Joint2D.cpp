/*
 * Makes and removes the Box2D joint behind a joint component. Enabling, a changed setting and a
 * body made again all lead to create(), which does nothing while a joint exists or the component
 * is off. If a body is missing, the component goes on the world's waiting list and is tried again
 * from there. The world holds plain pointers to its joints, so a dying component takes itself off
 * both lists.
 */
#include "platform/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace dv {

Joint2D::~Joint2D() {
  destroyJoint();
  if (*world_) {
    (*world_)->stopWaiting(this);
    (*world_)->removeJoint(this);
  }
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject().getComponent<Rigidbody2D>(); }

void Joint2D::setConnectedBody(Rigidbody2D* rb) {
  connected_.reset(rb);
  recreate();
}

void Joint2D::setAnchor(Vec2 a) {
  anchor_ = a;
  recreate();
}

void Joint2D::setConnectedAnchor(Vec2 a) {
  connectedAnchor_ = a;
  // Otherwise create() would overwrite the given anchor with one worked out from anchor_.
  autoConnected_ = false;
  recreate();
}

void Joint2D::setEnableCollision(bool on) {
  enableCollision_ = on;
  recreate();
}

void Joint2D::onEnable() { create(); }
void Joint2D::onDisable() {
  destroyJoint();
  if (*world_) (*world_)->stopWaiting(this);
}

void Joint2D::onDestroy() {
  destroyJoint();
  if (*world_) {
    (*world_)->stopWaiting(this);
    (*world_)->removeJoint(this);
  }
  *world_ = nullptr;
}

void Joint2D::jointDestroyed() {
  *joint_ = nullptr;
  // The other body went off while this one stays: back when it is.
  if (*world_ && isActiveAndEnabled() && !gameObject().destroying()) (*world_)->waitForBody(this);
}

void Joint2D::remapAfterClone(const CloneMap& map) { connected_.reset(map.map(connected_.get())); }

void Joint2D::recreate() {
  if (!*joint_ && !isActiveAndEnabled()) return;
  destroyJoint();
  if (awoken()) create();
}

void Joint2D::create() {
  if (*joint_ || !isActiveAndEnabled()) return;
  Rigidbody2D* own = attachedRigidbody();
  if (!own) return;
  PhysicsWorld& w = gameObject().scene().extension<PhysicsWorld>();
  if (*world_ != &w) {
    *world_ = &w;
    w.addJoint(this);
  }
  b2Body* a = own->ensureBody();
  Rigidbody2D* other = connected_.get();
  b2Body* b = other ? other->ensureBody() : w.groundBody();
  if (!a || !b) {
    // A body switched off (a ragdoll's limb that is switched on after this one).
    w.waitForBody(this);
    return;
  }
  // Box2D does not allow a joint between a body and itself.
  if (b == a) return;

  // Anchors from the objects' poses (the bodies follow those before the next step).
  const Transform& ta = transform();
  Vec2 posA = ta.position().xy();
  float rotA = ta.rotation();
  Vec2 anchorWorld = ta.transformPoint(anchor_);
  Vec2 posB, connectedWorld;
  float rotB = 0;
  if (other) {
    const Transform& tb = other->transform();
    posB = tb.position().xy();
    rotB = tb.rotation();
    if (autoConnected_) connectedAnchor_ = tb.inverseTransformPoint(anchorWorld);
    connectedWorld = tb.transformPoint(connectedAnchor_);
  } else {
    if (autoConnected_) connectedAnchor_ = anchorWorld;
    connectedWorld = connectedAnchor_;
  }
  Frame f;
  f.a = a;
  f.b = b;
  // Taking off the body's position and rotation gives its own frame: with the body at (2, 0)
  // turned 90 degrees, a world anchor of (2, 1) becomes (1, 0). Scale stays in, as Box2D bodies
  // have none.
  f.localA = (anchorWorld - posA).rotated(-rotA);
  f.localB = (connectedWorld - posB).rotated(-rotB);
  f.referenceAngle = (rotB - rotA) * kDeg2Rad;
  f.collide = enableCollision_;
  *joint_ = makeJoint(w.b2(), f);
  // The world's destruction listener finds the component through this pointer.
  if (*joint_) (*joint_)->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Joint2D::destroyJoint() {
  if (!*joint_) return;
  // Box2D calls the destruction listener only for joints that go with a body, so the pointer is
  // cleared by hand here.
  if (PhysicsWorld* w = *world_) w->b2().DestroyJoint(*joint_);
  *joint_ = nullptr;
}

void Joint2D::worldGone() {
  *joint_ = nullptr;
  *world_ = nullptr;
}

}  // namespace dv
