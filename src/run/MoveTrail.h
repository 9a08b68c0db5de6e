#pragma once
// Moves a tracer along its own right direction; the pool reuses it, it has no lifetime.
#include "platform/core/Component.h"

namespace dv {

class MoveTrail : public Component {
 public:
  DV_CLONEABLE(MoveTrail)
  /// Speed of the tracer, in world units per second.
  int moveSpeed = 230;
  void update() override;
};

}  // namespace dv
