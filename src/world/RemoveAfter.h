#pragma once
// Removes its object a fixed time of game time after it starts (a barrel's blast trigger and
// sparks; switched off in a pooled set of debris).
#include "platform/core/Component.h"

namespace dv {

class RemoveAfter : public Component {
 public:
  DV_CLONEABLE(RemoveAfter)

  /// Game seconds from the start to the removal.
  float seconds = 1;

  void start() override;
};

}  // namespace dv
