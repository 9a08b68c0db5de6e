#pragma once
// Scales a sprite every frame so that it exactly fills the main camera's view.
#include "platform/core/Component.h"

namespace dv {

class FullscreenSprite : public Component {
 public:
  DV_CLONEABLE(FullscreenSprite)
  void update() override;
};

}  // namespace dv
