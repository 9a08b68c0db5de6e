/*
 * Decides which contacts break an obstacle and swaps the broken one for its debris. A
 * BreakableObstacle reserves the debris on waking and counts game time until it is armed. The
 * first contact that passes shouldShatter() goes to shatterInto(), which takes the debris at the
 * obstacle's pose and destroys the obstacle.
 */
#include "world/ObstacleShatter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "world/ObjectPooler.h"
#include "world/WorldKeys.h"

namespace dv {

bool shouldShatter(const Collision2D& collision, float explodeVelocity, bool armed) {
  // A contact at exactly explodeVelocity does not break it.
  if (collision.relativeVelocity.length() <= explodeVelocity) return false;
  // Once armed, it does not matter what was hit, so even a contact without a game object counts.
  if (armed) return true;
  if (!collision.gameObject) return false;
  const std::string& tag = collision.gameObject->tag;
  return tag == tags::kPlayer || tag == tags::kSword;
}

void shatterInto(GameObject& obstacle, const std::string& debrisTemplate) {
  const Transform& t = obstacle.transform();
  if (report::recording())
    report::event(keys::kShatterEvent,
                  {{keys::kObjectField, obstacle.name}, {keys::kXField, std::round(t.position().x * 100) / 100}});
  if (!debrisTemplate.empty())
    ObjectPooler::take(obstacle, debrisTemplate, t.position(), t.rotation());
  else
    log::warn("{}: no debris template to shatter into", obstacle.name);
  destroy(&obstacle);
}

void BreakableObstacle::awake() { reserveClonesOnWake(gameObject()); }

void BreakableObstacle::reserveClonesIn(ObjectPooler& pooler) const { pooler.reserve(debrisPath); }

void BreakableObstacle::update() {
  if (startDelay < kObstacleArmDelay)
    startDelay += Time::deltaTime();
  else
    canExplode = true;
}

void BreakableObstacle::onCollisionEnter2D(const Collision2D& collision) {
  if (shattered_ || !shouldShatter(collision, explodeVelocity, canExplode)) return;
  // Set first, so another contact reported before the obstacle is gone cannot take a second set of
  // debris.
  shattered_ = true;
  shatterInto(gameObject(), debrisPath);
}

}  // namespace dv
