#pragma once
// Base of everything drawn in the world: a sorting layer and order, world bounds and a
// draw step. Layers draw in the fixed order "Background" < "Default" < "Foreground" <
// "Effects" < "ui"; inside a layer by sortingOrder, then farther z first (the camera looks
// along +z from negative z, so a larger z is farther away).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/FrameFingerprint.h"
#include "platform/render/Sprite.h"

namespace dv {

class Graphics;
class Camera;

class Renderer : public Component {
 public:
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  /// World-space bounds of what this renderer draws.
  virtual Rect bounds() const = 0;
  /// Bounds overlap the main camera's view (false without a main camera). Computed when
  /// asked, so it holds in headless runs that draw nothing.
  bool isVisible() const;
  /// Draws with the camera's mapping from world to pixels.
  virtual void draw(Graphics& g, const Camera& cam) = 0;
  /// Adds the sprite rasters a draw through this camera will need, so that a level can
  /// have them made while it loads.
  virtual void rasterRequest(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const {
    (void)cam;
    (void)out;
  }
  /// Adds what a draw of this renderer reads (a frame whose digest did not change shows the
  /// same picture). The base adds the bounds, the layer, the order and the rotation.
  virtual void fingerprint(FrameFingerprint& f) const;
  /// Before a frame on the processor is drawn: marks the pixels the next draw through this
  /// camera will paint fully opaque (Graphics::coverPicture), so that the renderers drawn
  /// before it leave them out. It may make what that draw needs. The base marks nothing.
  virtual void cover(Graphics& g, const Camera& cam) {
    (void)g;
    (void)cam;
  }
  /// Makes what drawing needs ahead of the first frame (pre-drawn pieces, textures).
  virtual void prepare(Graphics& g, const Camera& cam) {
    (void)g;
    (void)cam;
  }
  /// Whether prepare() reads none of the pictures rasterRequest() asks for, so a load may
  /// run it while other cores still draw those.
  virtual bool preparesOnItsOwn() const { return false; }

  /// 0..4 for the known layer names; unknown names sort as "Default".
  static int sortingLayerIndex(std::string_view name);
  int layerIndex() const;
  /// Creation order, the last tie-breaker of the draw order.
  uint64_t serial() const { return serial_.value; }

  /// Renderers that are switched on (active and enabled) in the live scenes.
  static const std::vector<Renderer*>& enabledRenderers();

  void onEnable() override;
  void onDisable() override;
  ~Renderer() override;

 private:
  struct Slot {
    int index = -1;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
  };
  struct Serial {
    uint64_t value;
    Serial();
    Serial(const Serial&) : Serial() {}
    Serial& operator=(const Serial&) { return *this; }
  };
  Slot slot_;
  Serial serial_;
  mutable std::string cachedLayerName_ = "Default";
  mutable int cachedLayerIndex_ = 1;
};

}  // namespace dv
