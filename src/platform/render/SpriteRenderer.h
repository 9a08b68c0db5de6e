#pragma once
// Draws a sprite at its object's world position, rotation and scale (a negative scale
// mirrors), tinted by color (alpha included) and optionally flipped.
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

class SpriteRenderer : public Renderer {
 public:
  DV_CLONEABLE(SpriteRenderer)

  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  /// Drawn at ever-changing sizes (a coin spinning on its edge): drawn from the sprite's
  /// size steps from the first frame on, and every step up to its full size is made while
  /// the level loads, so no frame rasterises one.
  bool changingSize = false;

  /// Axis-aligned world box of the drawn sprite; an empty renderer gives a zero box at its position.
  Rect bounds() const override;
  void draw(Graphics& g, const Camera& cam) override;
  void cover(Graphics& g, const Camera& cam) override;
  void fingerprint(FrameFingerprint& f) const override;
  void rasterRequest(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const override;

 private:
  /// The drawn size in pixels and the mirroring; false when nothing would show.
  bool drawSize(const Camera& cam, float& w, float& h, bool& mirrorX, bool& mirrorY) const;
  /// The frame pixel of an upright raster's top-left corner.
  SDL_Point copyCorner(const Camera& cam, const Sprite::Raster& r, bool mirrorX, bool mirrorY) const;
};

}  // namespace dv
