#pragma once
// A coin along the way. The car pays for it and sets iscollected; the coin then flies up and
// a little forward for collecttime seconds and is removed.
#include "platform/core/Component.h"

namespace dv {

class coinconroller : public Component {
 public:
  DV_CLONEABLE(coinconroller)

  bool iscollected = false;
  float coinspeed = 4;
  /// Seconds of fly-off left.
  float collecttime = 0.1f;

  void update() override;
};

}  // namespace dv
