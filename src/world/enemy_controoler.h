#pragma once
// A zombie: stands in the car's path with a looping groan, leans on the car with a small
// leftward push and dies to the car, its ram sword, a gunshot or an explosion. A death pays
// the run's money counter, counts a kill, switches the zombie off (it stays in its pool and
// can be spawned again) and leaves a ragdoll clone where it stood.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class Rigidbody2D;
class AudioSource;
class AudioClip;
class ragdollcontroller;

class enemy_controoler : public Component {
 public:
  DV_CLONEABLE(enemy_controoler)

  // Set on the zombie template.
  float MoveSpeed = 2;
  int32_t killreward = 10;
  int32_t Hitreward = 5;
  Rigidbody2D* rb = nullptr;
  AudioSource* audiosource = nullptr;
  std::shared_ptr<AudioClip> clip;
  /// Ragdoll template cloned by an explosion; it comes apart at once.
  std::string Pbodyparts;
  /// Ragdoll template cloned when the car, the sword or a bullet kills the zombie.
  std::string PRagdoll;

  void onEnable() override;
  void start() override;
  void update() override;
  void onCollisionEnter2D(const Collision2D& collision) override;
  void onTriggerEnter2D(Collider2D& other) override;
  void remapAfterClone(const CloneMap& map) override;

  /// Killed by the gun: pays, counts, stops the groan and throws a ragdoll up and forward.
  virtual void shooted();
  /// Pays `killreward`, counts the kill, stops the groan and switches the zombie off.
  void Die();
  /// Switches the zombie off and pays `Hitreward` for the kill; the groan goes on.
  void destroy();

  /// Relative speed above which the car and the sword make the ragdoll's hit sound.
  static constexpr float kHitSoundSpeed = 0.5f;

 private:
  /// A new clone of a ragdoll template at the zombie's pose, or null.
  ragdollcontroller* spawnRagdoll(const std::string& path);
};

}  // namespace dv
