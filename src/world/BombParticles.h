#pragma once
// The fire ball of an exploding barrel. It starts already under way, loops, and while its
// countdown runs it slows the game to 0.4 whenever it is on screen; an open menu freezes it.
// When the countdown is over it puts the time scale back to 1 and removes itself (switched
// off in a pooled set of debris).
#include "platform/core/Component.h"

namespace dv {

class ParticleSystem;
class Renderer;
class RunStats;

class BombParticles : public Component {
 public:
  DV_CLONEABLE(BombParticles)

  ParticleSystem* ps = nullptr;
  /// The run whose menus freeze the effect; found in the effect's scene when it starts.
  RunStats* runStats = nullptr;
  /// Game seconds of slow motion an explosion makes.
  float slowMotionLength = 2;
  /// Game seconds of slow motion left (slowMotionLength when it starts).
  float slowMotionTime = 2;

  /// Time scale of the slow motion.
  static constexpr float kSlowMotionScale = 0.4f;

  void start() override;
  void update() override;
  void remapAfterClone(const CloneMap& map) override;

 private:
  Renderer* renderer = nullptr;
};

}  // namespace dv
