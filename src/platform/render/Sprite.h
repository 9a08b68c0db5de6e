#pragma once
// A picture: an SVG or PNG asset with a size in world units and a pivot. SVG sprites are
// rasterised when drawn, at the pixel size the screen needs, and cached per size.
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct SDL_Texture;

namespace dv {

class Graphics;

class Sprite {
 public:
  /// Loads an asset (path relative to the assets folder, e.g. "sprites/car0/body.svg").
  /// The size in world units is the picture's own size / pixelsPerUnit unless worldSize is
  /// given (then the picture is stretched to it). Sprites are cached by path and size.
  /// A missing or broken file logs once and gives a visible magenta placeholder.
  static std::shared_ptr<Sprite> load(const std::string& path, float pixelsPerUnit = 100.0f);
  static std::shared_ptr<Sprite> load(const std::string& path, Vec2 worldSize);
  /// A plain white square of one unit (tinted by renderers).
  static std::shared_ptr<Sprite> white();

  const std::string& path() const { return path_; }
  /// Size in world units at unit scale (for UI images: reference pixels / 100).
  Vec2 size() const { return size_; }
  /// Pivot in 0..1 of the size, (0.5, 0.5) is the centre.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  /// Aspect of the source picture (width / height).
  float aspect() const { return aspect_; }

  /// Texture for drawing at about this many pixels (rounded up to a cached bucket).
  SDL_Texture* texture(Graphics& g, int pixelWidth, int pixelHeight);

  // Loader internals.
  Sprite(std::string path, Vec2 size, float aspect, bool svg);
  ~Sprite();
  struct Cache;
  std::unique_ptr<Cache> cache_;

 private:
  std::string path_;
  Vec2 size_;
  Vec2 pivot_{0.5f, 0.5f};
  float aspect_ = 1;
  bool svg_ = false;
};

}  // namespace dv
