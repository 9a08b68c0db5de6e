#include "world/enemy_controoler.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "run/carcontroller.h"
#include "world/ragdollcontroller.h"

namespace dv {

void enemy_controoler::onEnable() {
  // Every spawn that finds the zombie switched off straightens it up before the pool moves
  // it; it may turn no more, but falls and slides freely.
  transform().setRotation(0);
  if (rb) {
    rb->setFreezeRotation(true);
    rb->setFreezePositionX(false);
    rb->setFreezePositionY(false);
    rb->setRotation(0);
  }
}

void enemy_controoler::start() {
  // Once per clone: no death restarts the groan.
  if (!audiosource) return;
  audiosource->clip = clip;
  audiosource->loop = true;
  audiosource->volume = 0.5f;
  audiosource->play();
}

void enemy_controoler::update() {
  if (!rb) return;
  // While the game is paused no physics step consumes the force, and Box2D would keep
  // adding up one push per frame into a single shove when play resumes.
  if (Time::deltaTime() > 0) {
    PhysicsWorld* world = gameObject().scene().findExtension<PhysicsWorld>();
    float gy = world ? world->gravity().y : Physics2D::gravity().y;
    rb->addForce({-MoveSpeed, gy});
  }
  // The zombie never keeps a leftward speed from one frame to the next and is never
  // faster than MoveSpeed to the right.
  Vec2 v = rb->velocity();
  v.x = std::clamp(v.x, 0.0f, MoveSpeed);
  rb->setVelocity(v);
}

ragdollcontroller* enemy_controoler::spawnRagdoll(const std::string& path) {
  GameObject* clone = resources::instantiate(path, transform().position(), transform().rotation(), &gameObject().scene());
  return clone ? clone->getComponent<ragdollcontroller>() : nullptr;
}

void enemy_controoler::shooted() {
  carcontroller::Money += killreward;
  carcontroller::killedenemes += 1;
  if (audiosource) audiosource->stop();
  if (ragdollcontroller* ragdoll = spawnRagdoll(PRagdoll)) ragdoll->shooted();
  gameObject().setActive(false);
}

void enemy_controoler::Die() {
  carcontroller::Money += killreward;
  carcontroller::killedenemes += 1;
  if (audiosource) audiosource->stop();
  gameObject().setActive(false);
}

void enemy_controoler::destroy() {
  gameObject().setActive(false);
  carcontroller::Money += Hitreward;
  carcontroller::killedenemes += 1;
}

void enemy_controoler::onCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject) return;
  GameObject& other = *collision.gameObject;
  float speed = collision.relativeVelocity.length();
  // The sword first: a sword is never taken for the car it hangs on.
  if (other.tag == "soward") {
    // A sword that fell off the car has no car above it and cuts nobody.
    carcontroller* car = other.getComponentInParent<carcontroller>();
    if (!car) return;
    car->sowardhealth -= 1;
    ragdollcontroller* ragdoll = spawnRagdoll(PRagdoll);
    Die();
    if (ragdoll) {
      ragdoll->hittedbysoward();
      if (speed > kHitSoundSpeed) ragdoll->playSound();
    }
  } else if (other.tag == "player") {
    ragdollcontroller* ragdoll = spawnRagdoll(PRagdoll);
    Die();
    // A gentle touch kills too, but the body just drops.
    if (ragdoll && speed > kHitSoundSpeed) {
      ragdoll->hitted();
      ragdoll->playSound();
    }
  }
}

void enemy_controoler::onTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().tag != "explostion") return;
  if (ragdollcontroller* parts = spawnRagdoll(Pbodyparts)) parts->dispatch();
  Die();
}

void enemy_controoler::remapAfterClone(const CloneMap& map) {
  rb = map.map(rb);
  audiosource = map.map(audiosource);
}

}  // namespace dv
