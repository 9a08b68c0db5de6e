#pragma once
// A picture filling its rectangle: a sprite (or a plain colour panel without one), tinted,
// optionally keeping the sprite's aspect, and optionally filled in part (a horizontal bar
// or a 360 degree sweep for gauges).
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace dv {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Radial360 };

class Image : public Graphic {
 public:
  DV_CLONEABLE(Image)

  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  /// Radial fill: where the sweep starts (degrees, counter-clockwise from the right; 90 is
  /// the top) and which way it turns.
  float fillStartAngle = 90;
  bool fillClockwise = true;
  /// Pictures the image is switched to later (a button's pressed look): each is made at the
  /// size the image is drawn, with its first draw, so switching draws nothing new.
  std::vector<std::shared_ptr<Sprite>> alternateSprites;

  /// The part of r the picture covers (all of r, or the centred fit with preserveAspect).
  Rect drawnRect(const Rect& r) const;
  void draw(const UiDraw& d, const Rect& r, const Affine2& toPixels) override;
  void fingerprint(FrameFingerprint& f) const override;
  void rasterRequest(const Rect& r, const Affine2& toPixels, std::vector<Sprite::RasterRequest>& out) const override;

 private:
  /// The size the alternates were last made for.
  int alternatesWidth_ = 0, alternatesHeight_ = 0;
  bool alternatesMirrorX_ = false, alternatesMirrorY_ = false;
  /// The raster an upright copy into the drawn rectangle takes its part from (the picture's
  /// full width, the fill cuts it); false for a picture that is not drawn as such a copy.
  bool uprightRaster(const Rect& drawn, const Affine2& toPixels, float fill, Sprite::RasterRequest& q) const;
};

}  // namespace dv
