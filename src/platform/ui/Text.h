#pragma once
// A line (or lines, split at '\n') of text in its rectangle. The string, size and colour
// are plain fields; the rendered picture is kept until the string, the size in pixels, the
// weight or the effect changes, so unchanged text costs one copy a frame (a plain 1:1 copy
// on an upright canvas, a textured quad otherwise). Colour and alpha are applied as a tint
// and never re-render. Strings the text will show later (a counter's values) can be named
// in expectedTexts: they are rendered with the first draw and kept, so changing to one of
// them renders nothing.
#include <cstdint>
#include <string>
#include <vector>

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

  /// Strings to render ahead with the first draw and keep (see above).
  std::vector<std::string> expectedTexts;

  void setText(std::string value) { text = std::move(value); }

  void draw(const UiDraw& d, const Rect& r, const Affine2& toPixels) override;
  void fingerprint(FrameFingerprint& f) const override;
  void onDestroy() override;

  /// How many times the texture was rendered (a cache that works renders once per change).
  int renderCount() const { return renders_; }
  /// Pixel size of the texture shown last (0 x 0 before the first draw).
  int textureWidth() const { return shown_ ? shown_->width : 0; }
  int textureHeight() const { return shown_ ? shown_->height : 0; }

 private:
  /// One rendered string and what it was rendered for.
  struct Render {
    SDL_Surface* pixels = nullptr;  // the rendered letters, the source of the textures
    PictureTextures textures;
    PixelBands bands;
    uint32_t generation = 0;
    int width = 0, height = 0;
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    TextEffect effect = TextEffect::None;
    int column = -1;  // left, centre or right: how several lines line up
    void release();
  };
  void release();
  /// Whether a render shows this text's settings at that size on that renderer.
  bool fits(const Render& r, const Graphics& g, int pixelSize) const;
  bool rebuild(Graphics& g, int pixelSize, const std::string& value, Render& into);

  Render own_;                    // the text when it is none of the expected ones
  std::vector<Render> expected_;  // one per expectedTexts entry
  Render* shown_ = nullptr;
  int renders_ = 0;
};

}  // namespace dv
