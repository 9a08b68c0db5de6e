#pragma once
// Something an interface object draws (an image or a text), with its colour and whether
// it catches pointers.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/FrameFingerprint.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace dv {

class Graphics;

/// What a graphic needs to draw itself: the target, the alpha of the canvas groups above
/// it and the tint of a pressed or disabled button.
struct UiDraw {
  Graphics& g;
  float alpha = 1;
  Color tint{};
};

/// A colour times a tint with the groups' alpha folded in.
inline Color uiColor(Color c, const UiDraw& d) {
  return {c.r * d.tint.r, c.g * d.tint.g, c.b * d.tint.b, c.a * d.tint.a * d.alpha};
}

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  /// Draws into r (in this object's space); toPixels maps that space to screen pixels.
  virtual void draw(const UiDraw& d, const Rect& r, const Affine2& toPixels) = 0;
  /// Adds what a draw reads besides the rectangle and the tint (the UI adds those): a frame
  /// whose digest did not change shows the same picture.
  virtual void fingerprint(FrameFingerprint& f) const { f.add(color); }
  /// Adds the sprite raster a draw into r will need, so a screen can have it made while it
  /// loads.
  virtual void rasterRequest(const Rect& r, const Affine2& toPixels, std::vector<Sprite::RasterRequest>& out) const {
    (void)r;
    (void)toPixels;
    (void)out;
  }
};

}  // namespace dv
