#pragma once
// A piece flung from a shattered barrel or box: on its first frame it gets a random kick and
// spin from its ranges and it removes itself 2 s of game time later (switched off in a
// pooled set of debris).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class Explosion : public Component {
 public:
  DV_CLONEABLE(Explosion)

  /// Range (minimum, maximum) of the horizontal kick, in newton-seconds.
  Vec2 strengthX{-3, 3};
  /// Range of the vertical kick, in newton-seconds.
  Vec2 strengthY{2, 6};
  /// Range of the spin, in newton-metres for one step.
  Vec2 strengthTorque{-20, 20};

  /// Game seconds the piece lives.
  static constexpr float kLifetime = 2;

  void start() override;

  float drawnX() const { return directionX; }
  float drawnY() const { return directionY; }
  float drawnTorque() const { return torque; }

 private:
  float directionX = 0, directionY = 0, torque = 0;
};

}  // namespace dv
