#pragma once
// A coin along the way. The car pays for it and sets isCollected; the coin then flies up and
// a little forward for collectTime seconds and is removed.
#include "platform/core/Component.h"

namespace dv {

class Coin : public Component {
 public:
  DV_CLONEABLE(Coin)

  bool isCollected = false;
  /// Speed of the fly-off upwards, in world units per second (a sixth of it forward).
  float coinSpeed = 4;
  /// Seconds of fly-off left.
  float collectTime = 0.1f;

  void update() override;
};

}  // namespace dv
