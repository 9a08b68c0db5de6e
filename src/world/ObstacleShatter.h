#pragma once
// What barrels and boxes share: which hits break them, what breaking does, and the component
// both are made of (they differ only in their templates: a barrel's debris blows up).
#include <string>

#include "platform/core/Component.h"
#include "world/ObjectPooler.h"

namespace dv {

class GameObject;
struct Collision2D;

/// Game seconds an obstacle stands before any hard contact may break it.
inline constexpr float kObstacleArmDelay = 5;

/// A contact breaks the obstacle when it is faster than explodeVelocity and either comes from
/// the car (tags::kPlayer) or its sword (tags::kSword), or the obstacle is armed.
bool shouldShatter(const Collision2D& collision, float explodeVelocity, bool armed);
/// Puts a set of the debris template (from the level's pool) at the obstacle's pose and
/// destroys the obstacle.
void shatterInto(GameObject& obstacle, const std::string& debrisTemplate);

/// A breakable obstacle: armed after 5 s of game time, shattered into its debris once. It
/// reserves its set of debris in the level's pool when it is made.
class BreakableObstacle : public Component, public CloneUser {
 public:
  /// Template path of the debris that replaces the obstacle.
  std::string debrisPath;
  /// A contact must be faster than this (world units per second) to shatter the obstacle.
  float explodeVelocity = 5;

  void awake() override;
  void update() override;
  void onCollisionEnter2D(const Collision2D& collision) override;

  float startDelayValue() const { return startDelay; }
  bool armed() const { return canExplode; }

 protected:
  void reserveClonesIn(ObjectPooler& pooler) const override;
  float startDelay = 0;
  bool canExplode = false;
  bool shattered_ = false;
};

}  // namespace dv
