#pragma once
// A line (or lines, split at '\n') of text in its rectangle. The string, size and colour
// are plain fields; the rendered picture is kept until the string, the size in pixels, the
// weight or the effect changes, so unchanged text costs one copy a frame (a plain 1:1 copy
// on an upright canvas, a textured quad otherwise). Colour and alpha are applied as a tint
// and never re-render.
#include <cstdint>
#include <string>

#include "platform/render/PictureTextures.h"
#include "platform/render/PixelBands.h"
#include "platform/ui/Graphic.h"

namespace dv {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// Readability over the world: a dark rim around the letters or a dark copy offset below.
enum class TextEffect { None, Outline, Shadow };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  Text(const Text& o);
  ~Text() override;
  DV_CLONEABLE(Text)

  std::string text;
  /// In reference pixels (canvas units).
  int fontSize = 36;
  bool bold = false;
  TextAlign alignment = TextAlign::MiddleCenter;
  TextEffect effect = TextEffect::None;

  void setText(std::string value) { text = std::move(value); }

  void draw(const UiDraw& d, const Rect& r, const Affine2& toPixels) override;
  void fingerprint(FrameFingerprint& f) const override;
  void onDestroy() override;

  /// How many times the texture was rendered (a cache that works renders once per change).
  int renderCount() const { return renders_; }
  /// Pixel size of the cached texture (0 x 0 before the first draw).
  int textureWidth() const { return texW_; }
  int textureHeight() const { return texH_; }

 private:
  void release();
  bool rebuild(Graphics& g, int pixelSize);

  SDL_Surface* pixels_ = nullptr;  // the rendered letters, the source of the textures
  PictureTextures textures_;
  PixelBands bands_;
  uint32_t texGeneration_ = 0;
  int texW_ = 0, texH_ = 0;
  // What the texture shows.
  std::string cachedText_;
  int cachedPixels_ = 0;
  bool cachedBold_ = false;
  TextEffect cachedEffect_ = TextEffect::None;
  int cachedColumn_ = -1;  // left, centre or right: how several lines line up
  int renders_ = 0;
};

}  // namespace dv
