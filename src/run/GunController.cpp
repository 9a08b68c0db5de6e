/*
 * Fires by casting a ray and telling the zombie it hits. start() checks and sets up the parts and
 * only then sets wired_, without which fireShot() does nothing; rate and ammunition are left to
 * the caller.
 */
#include "run/GunController.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "run/RunKeys.h"
#include "world/DrawPreparation.h"
#include "world/ObjectPooler.h"
#include "world/ZombieController.h"

namespace dv {

Vec2 GunController::directionVector(float angle) {
  float r = angle * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

void GunController::start() {
  pooler = ObjectPooler::instance;
  if (!pooler || !flash || !shootSource) {
    log::error("{}: the gun needs the level's pooler, its muzzle flash and its shot sound; it does not fire",
               gameObject().name);
    return;
  }
  wired_ = true;
  shootSource->clip = shoot;
  shootSource->loop = false;
  shootSource->pitch = 1.2f;
  shootSource->volume = 0.5f;
  // The flash shows for the first time at the first shot: its picture is made now.
  prepareToDraw(*flash);
  flash->setActive(false);
}

void GunController::fireShot() {
  if (!wired_) return;
  GameObject* fp = firePoint ? firePoint : &gameObject();
  Vec2 direction = directionVector(fp->transform().rotation());
  Vec2 origin = fp->transform().position().xy();
  RaycastHit2D hit = Physics2D::raycast(origin, direction, shootingRange, whatToHit);
  // Shown before the hit is judged, so a miss looks and sounds like a shot too.
  showEffect();
  if (!hit) return;
  GameObject& target = hit.collider->gameObject();
  if (target.tag != tags::kEnemy) return;
  // The ray may reach farther than a shot counts: with the gun at x 100, a zombie at 115 is hit
  // and one at 116 is spared.
  if (target.transform().position().x - transform().position().x >= kSpareDistance) return;
  // The zombie's brain sits on the hit collider's object or above it (a ragdoll part).
  if (auto* zombie = target.getComponentInParent<ZombieController>()) zombie->onShot();
}

void GunController::showEffect() {
  shootSource->play();
  GameObject* fp = firePoint ? firePoint : &gameObject();
  Vec3 p = fp->transform().position();
  pooler->spawnFromPool(pools::kBullet, {p.x, p.y, 22}, fp->transform().rotation());
  flash->setActive(true);
  startRoutine(hideFlash());
}

// Waiting for the next frame lets the flash be drawn once; switching it off at once would hide it
// altogether.
Routine GunController::hideFlash() {
  co_await nextFrame();
  flash->setActive(false);
}

}  // namespace dv
