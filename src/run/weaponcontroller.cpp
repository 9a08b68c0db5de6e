/*
 * Fires a gun by ray: newshoot() casts along the fire point's rotation, has Effect() show the
 * shot, then tells an enemy that was hit. The pooled bullet plays no part in that hit test.
 * start() fetches the pool and prepares the sound source, so it belongs before the first shot.
 */
#include "run/weaponcontroller.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "world/ObjectPooler.h"
#include "world/enemy_controoler.h"

namespace dv {

Vec2 weaponcontroller::GetDirectionVector2D(float angle) {
  float r = angle * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

void weaponcontroller::start() {
  pooler = ObjectPooler::Instance;
  if (shootsource) {
    shootsource->clip = shoot;
    shootsource->loop = false;
    shootsource->pitch = 1.2f;
    shootsource->volume = 0.5f;
  }
  if (flash) flash->setActive(false);
}

void weaponcontroller::newshoot() {
  GameObject* fp = firepoint ? firepoint : &gameObject();
  Vec2 direction = GetDirectionVector2D(fp->transform().rotation());
  Vec2 origin = fp->transform().position().xy();
  RaycastHit2D hit = Physics2D::raycast(origin, direction, shootingrange, whatToHit);
  // Runs before the hit is judged, so a miss still flashes and sounds.
  Effect();
  if (!hit) return;
  GameObject& target = hit.collider->gameObject();
  if (target.tag != "Enemy") return;
  // Signed distance along x: with the gun at 10, an enemy at 26 is spared and one at 25.9 is hit.
  if (target.transform().position().x - transform().position().x >= 16) return;
  // The zombie's brain sits on the hit collider's object or above it (a ragdoll part).
  if (auto* zombie = target.getComponentInParent<enemy_controoler>()) zombie->shooted();
}

void weaponcontroller::Effect() {
  if (shootsource) shootsource->play();
  GameObject* fp = firepoint ? firepoint : &gameObject();
  if (pooler) {
    Vec3 p = fp->transform().position();
    pooler->spawnfrompool("bullet", {p.x, p.y, 22}, fp->transform().rotation());
  }
  if (flash) {
    flash->setActive(true);
    startRoutine(hideFlash());
  }
}

Routine weaponcontroller::hideFlash() {
  // Without this wait the flash would go off in the frame that lit it.
  co_await nextFrame();
  if (flash) flash->setActive(false);
}

}  // namespace dv
