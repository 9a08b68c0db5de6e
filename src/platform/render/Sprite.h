#pragma once
// A picture: an SVG or PNG asset with a size in world units and a pivot. A sprite drawn
// upright is rasterised once at the exact pixel size it is drawn at (and mirrored once when
// it is drawn mirrored), so drawing it is a plain copy; pictures drawn at many sizes (a
// scale that animates) and particles use a few cached size steps (each 1.25x the one
// before) instead. Nothing is rasterised once per frame.
#include <SDL.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/PictureTextures.h"
#include "platform/render/PixelBands.h"

struct SDL_Texture;

namespace dv {

class Graphics;

class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  /// Loads an asset (path relative to the assets folder, e.g. "sprites/car0/body.svg").
  /// The size in world units is the picture's own size / pixelsPerUnit unless worldSize is
  /// given (then the picture is stretched to it). Sprites are cached by path and size.
  /// A missing or broken file logs once and gives a visible magenta placeholder.
  static std::shared_ptr<Sprite> load(const std::string& path, float pixelsPerUnit = 100.0f);
  static std::shared_ptr<Sprite> load(const std::string& path, Vec2 worldSize);
  /// A plain white square of one unit (tinted by renderers).
  static std::shared_ptr<Sprite> white();
  /// A soft round dot of one unit (white, alpha falling off to the rim): the default particle.
  static std::shared_ptr<Sprite> softDot();
  /// Forgets the cache of loaded sprites (tests that swap the assets folder).
  static void clearCache();
  /// Forgets the loaded sprites nothing holds any more (those of levels left behind), so
  /// the cache keeps what the scenes in play use instead of every picture ever loaded.
  /// The render system calls it when a new scene has replaced the old one. Returns how
  /// many sprites were let go.
  static size_t releaseUnused();
  /// Pictures rasterised so far by this process (at an exact size, a size step or a
  /// bucket), so a check can tell that a frame made none.
  static long rasterised();

  const std::string& path() const { return path_; }
  /// Size in world units at unit scale (for UI images: reference pixels / 100).
  Vec2 size() const { return size_; }
  /// Pivot in 0..1 of the size, (0.5, 0.5) is the centre.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  /// Aspect of the source picture (width / height).
  float aspect() const { return aspect_; }
  bool svg() const { return svg_; }
  /// False for the magenta stand-in of a missing or broken file.
  bool valid() const;

  /// Texture for drawing at about this many pixels (rounded up to a cached bucket).
  /// PNG sprites have one texture at their own size. Null only without a renderer.
  SDL_Texture* texture(Graphics& g, int pixelWidth, int pixelHeight);
  /// The pixel width of the size step a request of this many pixels lands on.
  static int bucketWidth(int pixelWidth);

  /// The picture at exactly width x height pixels, with the textures of each mirrored
  /// version drawn so far and the bands of its pixels (for the upright picture).
  struct Raster {
    int width = 0, height = 0;
    /// [mirrorX | mirrorY << 1]; drawing makes the kinds of copy it needs.
    mutable PictureTextures textures[4];
    PixelBands bands;
    SDL_Surface* surface = nullptr;  // the upright pixels, kept to make mirrored versions
    unsigned lastUse = 0;
  };
  /// The raster for a draw of this size (rounded to whole pixels) with its mirrored texture
  /// made; null for a sprite that has been asked for too many sizes (use texture()).
  const Raster* raster(Graphics& g, int pixelWidth, int pixelHeight, bool mirrorX, bool mirrorY);
  /// Makes a raster ready to draw in a mirrored version, false when it cannot be: for a
  /// frame on the processor its premultiplied pixels, else the textures of the untinted
  /// kinds its bands need (opaque rows copied without blending, the others blended).
  bool readyToDraw(Graphics& g, const Raster& r, bool mirrorX, bool mirrorY);
  /// A raster on the size steps (each 1.25x the one before) nearest to this width, for
  /// pictures drawn at ever-changing sizes such as particles: they draw 1:1 at the nearest
  /// step. Every step a sprite is drawn at stays cached.
  const Raster* stepRaster(Graphics& g, float pixelWidth);
  /// Makes every size step up to the one a draw of this width lands on, with the textures
  /// of the given kinds of copy (PictureTextures kinds), so pictures that grow and fade
  /// find them all ready. The largest new step is rasterised, the smaller ones are scaled
  /// down from the step above. Returns at once when the steps are there already.
  void prepareSteps(Graphics& g, float largestPixelWidth, std::span<const int> kinds);
  /// The upright pixels of the picture at this size (owned by the sprite, kept until it goes).
  SDL_Surface* rasterSurface(Graphics& g, int pixelWidth, int pixelHeight);

  /// What a draw will need, for rasterising ahead of the first frame.
  struct RasterRequest {
    Sprite* sprite = nullptr;
    int width = 0, height = 0;
    bool mirrorX = false, mirrorY = false;
    /// Every size step up to a draw of `width` pixels (see stepRaster) instead of one raster.
    bool steps = false;
    /// Drawn in one piece however large, as raster() draws it for an owner that reads the
    /// picture's pixels itself (the ground's look), rather than in bands of rows.
    bool whole = false;
  };
  class RastersAhead;
  /// Rasterises the requests that are not cached yet, spread over the processor's cores,
  /// and makes their textures; later draws at these sizes find them ready. `meanwhile`
  /// runs on this thread while the other cores draw; it must not use the requested sprites.
  static void prepareRasters(Graphics& g, std::span<const RasterRequest> requests,
                             const std::function<void()>& meanwhile = {}, RastersAhead* ahead = nullptr);
  /// Pictures whose sizes are known before the step that makes them (a level's scenery, as
  /// soon as its camera exists): the other cores start drawing them at once while this
  /// thread goes on, and the prepareRasters given this takes what they drew, waiting for
  /// what is not done. Dropping it unused stops the cores at their next band, waits for
  /// them and frees everything they drew, so nothing half made is ever drawn.
  static std::shared_ptr<RastersAhead> startRasters(Graphics& g, std::span<const RasterRequest> requests);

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
