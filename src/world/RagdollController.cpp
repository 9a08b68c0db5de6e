#include "world/RagdollController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/ObjectPooler.h"

namespace dv {

// A ragdoll taken from its pool again starts with no push, whole (its pool puts back the
// joints, layers and pose).
void RagdollController::onEnable() {
  isShot = false;
  isDead = false;
  force = {};
}

void RagdollController::start() {
  if (!rb) {
    log::error("{}: a ragdoll needs its main body", gameObject().name);
    setEnabled(false);
    return;
  }
  // Both timers run on game time: they stretch in slow motion and stand still in a pause.
  startRoutine(comeApartAfter(kApartAfter));
  ObjectPooler::retire(gameObject(), kRemoveAfter);
}

Routine RagdollController::comeApartAfter(float time) {
  co_await waitSeconds(time);
  isDead = true;
  dispatch();
  // A sleeping body stays where it is, so only a torso that already lies on something is put
  // to sleep; one still in the air falls on and settles by itself.
  if (resting()) rb->sleep();
}

bool RagdollController::resting() const {
  auto* shape = rb->gameObject().getComponent<Collider2D>();
  if (!shape) return true;
  ContactFilter2D filter;
  filter.setLayerMask(Physics2D::layerCollisionMask(rb->gameObject().layer));
  Collider2D* found[1] = {};
  return shape->overlapCollider(filter, found) > 0;
}

void RagdollController::dispatch() {
  // An explosion takes the ragdoll apart as soon as it is cloned, before start() has checked it.
  if (rb) {
    rb->gameObject().layer = kLooseLimbLayer;
    Physics2D::layerChanged(&rb->gameObject());
  }
  for (HingeJoint2D* joint : joints) {
    if (!joint) continue;
    joint->setEnabled(false);
    joint->gameObject().layer = kLooseLimbLayer;
    Physics2D::layerChanged(&joint->gameObject());
  }
}

void RagdollController::playSound() {
  if (!hitSource) return;  // a silent ragdoll
  hitSource->clip = hitClip;
  hitSource->loop = false;
  if (!hitSource->isPlaying()) hitSource->play();
}

void RagdollController::onShot() {
  force = {60, 20};
  isShot = true;
}

void RagdollController::onHit() {
  force = {60, 0};
  isShot = true;
}

void RagdollController::onSwordHit() {
  force = {60, 0};
  isShot = true;
}

void RagdollController::fixedUpdate() {
  if (!isShot || isDead) return;
  // Each step the push loses a share of what is left (0.4 of it at 0.02 s), so the whole
  // burst adds up to 1.5 times the push it started with.
  float t = std::clamp(Time::deltaTime() * 20.0f, 0.0f, 1.0f);
  force += (Vec2{0, 0} - force) * t;
  rb->addForce(force, ForceMode2D::Impulse);
}

void RagdollController::remapAfterClone(const CloneMap& map) {
  for (HingeJoint2D*& joint : joints) joint = map.map(joint);
  rb = map.map(rb);
  hitSource = map.map(hitSource);
}

}  // namespace dv
