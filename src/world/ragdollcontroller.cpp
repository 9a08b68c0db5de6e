#include "world/ragdollcontroller.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace dv {

void ragdollcontroller::start() {
  // Both timers run on game time: they stretch in slow motion and stand still in a pause.
  startRoutine(executeafterwhile(kApartAfter));
  gameObject().scene().destroy(&gameObject(), kRemoveAfter);
}

Routine ragdollcontroller::executeafterwhile(float time) {
  co_await waitSeconds(time);
  isdead = true;
  dispatch();
  // A sleeping body stays where it is, so only a torso that already lies on something is put
  // to sleep; one still in the air falls on and settles by itself.
  if (rb && resting()) rb->sleep();
}

bool ragdollcontroller::resting() const {
  auto* shape = rb->gameObject().getComponent<Collider2D>();
  if (!shape) return true;
  ContactFilter2D filter;
  filter.setLayerMask(Physics2D::layerCollisionMask(rb->gameObject().layer));
  Collider2D* found[1] = {};
  return shape->overlapCollider(filter, found) > 0;
}

void ragdollcontroller::dispatch() {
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

void ragdollcontroller::playSound() {
  if (!hitsource) return;
  hitsource->clip = hitclip;
  hitsource->loop = false;
  if (!hitsource->isPlaying()) hitsource->play();
}

void ragdollcontroller::shooted() {
  force = {60, 20};
  isshoot = true;
}

void ragdollcontroller::hitted() {
  force = {60, 0};
  isshoot = true;
}

void ragdollcontroller::hittedbysoward() {
  force = {60, 0};
  isshoot = true;
}

void ragdollcontroller::fixedUpdate() {
  if (!isshoot || isdead || !rb) return;
  // Each step the push loses a share of what is left (0.4 of it at 0.02 s), so the whole
  // burst adds up to 1.5 times the push it started with.
  float t = std::clamp(Time::deltaTime() * 20.0f, 0.0f, 1.0f);
  force += (Vec2{0, 0} - force) * t;
  rb->addForce(force, ForceMode2D::Impulse);
}

void ragdollcontroller::remapAfterClone(const CloneMap& map) {
  for (HingeJoint2D*& joint : joints) joint = map.map(joint);
  rb = map.map(rb);
  hitsource = map.map(hitsource);
}

}  // namespace dv
