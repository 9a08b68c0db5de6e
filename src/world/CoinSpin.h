#pragma once
// Turns a coin's picture like a coin spinning on its edge and lets it bob a little. Only the
// picture moves: the coin object and its trigger stay where the level put them.
#include "platform/core/Component.h"

namespace dv {

class CoinSpin : public Component {
 public:
  DV_CLONEABLE(CoinSpin)

  /// Seconds added to the game time, so neighbouring coins turn out of step.
  float phase = 0;
  /// Speed of the turn, in radians of the spin's cycle per second.
  double turnSpeed = 2.6;
  /// Speed of the bob, in radians of its cycle per second.
  double bobSpeed = 2.0;
  /// Height of the bob above and below the coin's place, in world units.
  float bobHeight = 0.06f;
  /// Narrowest the picture gets edge-on, as a share of its width.
  float minimumWidth = 0.12f;

  void update() override;
};

}  // namespace dv
