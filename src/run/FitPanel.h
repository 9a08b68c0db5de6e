#pragma once
// Keeps a menu panel inside its canvas: on a window narrower or flatter than the panel was
// drawn for, it shrinks (never grows, never below a fifth) so every button stays on screen
// and the text stays sharp.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class FitPanel : public Component {
 public:
  DV_CLONEABLE(FitPanel)

  /// Size the panel was drawn at, in canvas units.
  Vec2 size{1100, 760};
  /// Room kept free around the panel, in canvas units.
  float margin = 40;

  void onEnable() override { fit(); }
  void lateUpdate() override { fit(); }

 private:
  void fit();
};

}  // namespace dv
