#pragma once
// A zombie: stands in the car's path with a looping groan, leans on the car with a small
// leftward push and dies to the car, its ram sword, a gunshot or an explosion. A death pays
// the run's money counter, counts a kill, switches the zombie off (it stays in its pool and
// can be spawned again) and leaves a ragdoll where it stood, taken from the level's pool of
// ragdolls, where each zombie has one whole and one torn-apart ragdoll set aside.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "world/ObjectPooler.h"

namespace dv {

class Rigidbody2D;
class AudioSource;
class AudioClip;
class RagdollController;
class RunStats;

class ZombieController : public Component, public CloneUser {
 public:
  DV_CLONEABLE(ZombieController)

  // Set on the zombie template.
  /// Leftward push while standing, in newtons, and the fastest it moves right, in world units
  /// per second.
  float moveSpeed = 2;
  /// Money a kill pays, in coins.
  int32_t killReward = 10;
  /// Money destroy() pays, in coins.
  int32_t hitReward = 5;
  Rigidbody2D* rb = nullptr;
  AudioSource* audioSource = nullptr;
  std::shared_ptr<AudioClip> clip;
  /// Ragdoll template cloned by an explosion; it comes apart at once.
  std::string bodyPartsTemplate;
  /// Ragdoll template cloned when the car, the sword or a bullet kills the zombie.
  std::string ragdollTemplate;
  /// The run the zombie's deaths pay; found in the zombie's scene when it starts.
  RunStats* runStats = nullptr;

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onCollisionEnter2D(const Collision2D& collision) override;
  void onTriggerEnter2D(Collider2D& other) override;
  void remapAfterClone(const CloneMap& map) override;

  /// Killed by the gun: pays, counts, stops the groan and throws a ragdoll up and forward.
  virtual void onShot();
  /// Pays `killReward`, counts the kill, stops the groan and switches the zombie off.
  void die();
  /// Switches the zombie off and pays `hitReward` for the kill; the groan goes on.
  void destroy();

  /// Relative speed above which the car and the sword make the ragdoll's hit sound.
  static constexpr float kHitSoundSpeed = 0.5f;

 private:
  void reserveClonesIn(ObjectPooler& pooler) const override;
  /// A ragdoll of the template at the zombie's pose (from the level's pool), or null.
  RagdollController* spawnRagdoll(const std::string& path);
  /// Pays a reward into the run and counts the kill.
  void payKill(int reward);
};

}  // namespace dv
