#pragma once
// The root of a zombie's ragdoll: the torso with the main body, the joints that hold the
// limbs and the hit sound. A push given at the ragdoll is spent as a burst of decaying
// impulses; 0.75 s after it starts the ragdoll comes apart into loose limbs on the
// loose-limb layer, and 10 s after it starts it is removed (back to its pool).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace dv {

class HingeJoint2D;
class Rigidbody2D;
class AudioSource;
class AudioClip;

class RagdollController : public Component {
 public:
  DV_CLONEABLE(RagdollController)

  /// Collision layer of loose limbs.
  static constexpr int kLooseLimbLayer = 12;
  /// Seconds of game time from the start to coming apart, and to removal.
  static constexpr float kApartAfter = 0.75f;
  static constexpr float kRemoveAfter = 10.0f;

  // Set on the template; empty joint entries are skipped.
  std::vector<HingeJoint2D*> joints;
  Rigidbody2D* rb = nullptr;
  AudioSource* hitSource = nullptr;  // may be empty: a silent ragdoll
  std::shared_ptr<AudioClip> hitClip;

  bool isShot = false;
  bool isDead = false;
  /// The push still to come, in newton-seconds a step.
  Vec2 force;

  void onEnable() override;
  void start() override;
  void fixedUpdate() override;
  void remapAfterClone(const CloneMap& map) override;

  /// Takes the ragdoll apart: the main body and every jointed limb go to the loose-limb
  /// layer and the joints let go.
  void dispatch();
  void playSound();
  void onShot();
  void onHit();
  void onSwordHit();
  Routine comeApartAfter(float time);

 private:
  /// The main body's shape touches something it collides with.
  bool resting() const;
};

}  // namespace dv
