#include "world/ZombieController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Log.h"
#include "world/ObjectPooler.h"
#include "world/RagdollController.h"
#include "world/RunStats.h"
#include "world/SwordHolder.h"
#include "world/WorldKeys.h"

namespace dv {

void ZombieController::awake() { reserveClonesOnWake(gameObject()); }

void ZombieController::reserveClonesIn(ObjectPooler& pooler) const {
  pooler.reserve(ragdollTemplate);
  pooler.reserve(bodyPartsTemplate);
}

void ZombieController::onEnable() {
  // Every spawn that finds the zombie switched off straightens it up before the pool moves
  // it; it may turn no more, but falls and slides freely.
  transform().setRotation(0);
  if (rb) {  // runs before start() has checked the zombie
    rb->setFreezeRotation(true);
    rb->setFreezePositionX(false);
    rb->setFreezePositionY(false);
    rb->setRotation(0);
  }
}

void ZombieController::start() {
  runStats = RunStats::inSceneOf(gameObject());
  if (!runStats) log::error("{}: a zombie outside a level run; its deaths pay nothing", gameObject().name);
  if (!rb || !audioSource) {
    log::error("{}: a zombie needs its rigid body and groan source", gameObject().name);
    setEnabled(false);
    return;
  }
  // Once per clone: no death restarts the groan.
  audioSource->clip = clip;
  audioSource->loop = true;
  audioSource->volume = 0.5f;
  audioSource->play();
}

void ZombieController::update() {
  // While the game is paused no physics step consumes the force, and Box2D would keep
  // adding up one push per frame into a single shove when play resumes.
  if (Time::deltaTime() > 0) {
    PhysicsWorld* world = gameObject().scene().findExtension<PhysicsWorld>();
    float gy = world ? world->gravity().y : Physics2D::gravity().y;
    rb->addForce({-moveSpeed, gy});
  }
  // The zombie never keeps a leftward speed from one frame to the next and is never
  // faster than moveSpeed to the right.
  Vec2 v = rb->velocity();
  v.x = std::clamp(v.x, 0.0f, moveSpeed);
  rb->setVelocity(v);
}

RagdollController* ZombieController::spawnRagdoll(const std::string& path) {
  GameObject* ragdoll = ObjectPooler::take(gameObject(), path, transform().position(), transform().rotation());
  return ragdoll ? ragdoll->getComponent<RagdollController>() : nullptr;
}

void ZombieController::payKill(int reward) {
  if (runStats) runStats->addKill(reward);
}

void ZombieController::onShot() {
  payKill(killReward);
  audioSource->stop();
  if (RagdollController* ragdoll = spawnRagdoll(ragdollTemplate)) ragdoll->onShot();
  gameObject().setActive(false);
}

void ZombieController::die() {
  payKill(killReward);
  audioSource->stop();
  gameObject().setActive(false);
}

void ZombieController::destroy() {
  gameObject().setActive(false);
  payKill(hitReward);
}

void ZombieController::onCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject) return;
  GameObject& other = *collision.gameObject;
  float speed = collision.relativeVelocity.length();
  // The sword first: a sword is never taken for the car it hangs on.
  if (other.tag == tags::kSword) {
    // A sword that fell off the car has no car above it and cuts nobody.
    SwordHolder* holder = other.getComponentInParent<SwordHolder>();
    if (!holder) return;
    holder->swordHit();
    RagdollController* ragdoll = spawnRagdoll(ragdollTemplate);
    die();
    if (ragdoll) {
      ragdoll->onSwordHit();
      if (speed > kHitSoundSpeed) ragdoll->playSound();
    }
  } else if (other.tag == tags::kPlayer) {
    RagdollController* ragdoll = spawnRagdoll(ragdollTemplate);
    die();
    // A gentle touch kills too, but the body just drops.
    if (ragdoll && speed > kHitSoundSpeed) {
      ragdoll->onHit();
      ragdoll->playSound();
    }
  }
}

void ZombieController::onTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().tag != tags::kExplosion) return;
  if (RagdollController* parts = spawnRagdoll(bodyPartsTemplate)) parts->dispatch();
  die();
}

void ZombieController::remapAfterClone(const CloneMap& map) {
  rb = map.map(rb);
  audioSource = map.map(audioSource);
}

}  // namespace dv
