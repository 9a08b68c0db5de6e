#include "run/GunController.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "world/ObjectPooler.h"
#include "world/ZombieController.h"

namespace dv {

Vec2 GunController::directionVector(float angle) {
  float r = angle * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

void GunController::start() {
  pooler = ObjectPooler::instance;
  if (shootSource) {
    shootSource->clip = shoot;
    shootSource->loop = false;
    shootSource->pitch = 1.2f;
    shootSource->volume = 0.5f;
  }
  if (flash) flash->setActive(false);
}

void GunController::fireShot() {
  GameObject* fp = firePoint ? firePoint : &gameObject();
  Vec2 direction = directionVector(fp->transform().rotation());
  Vec2 origin = fp->transform().position().xy();
  RaycastHit2D hit = Physics2D::raycast(origin, direction, shootingRange, whatToHit);
  showEffect();
  if (!hit) return;
  GameObject& target = hit.collider->gameObject();
  if (target.tag != "Enemy") return;
  if (target.transform().position().x - transform().position().x >= 16) return;
  // The zombie's brain sits on the hit collider's object or above it (a ragdoll part).
  if (auto* zombie = target.getComponentInParent<ZombieController>()) zombie->onShot();
}

void GunController::showEffect() {
  if (shootSource) shootSource->play();
  GameObject* fp = firePoint ? firePoint : &gameObject();
  if (pooler) {
    Vec3 p = fp->transform().position();
    pooler->spawnFromPool("bullet", {p.x, p.y, 22}, fp->transform().rotation());
  }
  if (flash) {
    flash->setActive(true);
    startRoutine(hideFlash());
  }
}

Routine GunController::hideFlash() {
  co_await nextFrame();
  if (flash) flash->setActive(false);
}

}  // namespace dv
