#pragma once
// Moves a tracer along its own right direction; the pool reuses it, it has no lifetime.
#include "platform/core/Component.h"

namespace dv {

class MoveTrail : public Component {
 public:
  DV_CLONEABLE(MoveTrail)
  int moveSpeed = 230;
  void update() override;
};

}  // namespace dv
