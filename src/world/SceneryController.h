#pragma once
// Turns its object into the root of a level's scenery: one container per layer, stacked in
// depth, laid out from just before the level's start towards the goal, each layer tiling
// itself to the right and the containers moved by a Parallax on the root. Every frame the
// root is scaled so that the sizing guide covers the camera's view with a margin, and every
// physics step it follows the camera's height.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace dv {

class Camera;
class GameObject;
class SpriteRenderer;

/// One scenery layer as a level lists it.
struct BackgroundLayer {
  std::shared_ptr<Sprite> sprite;  // may be empty: reported and skipped
  /// 0: place the layer's height automatically; anything else is the container's local y.
  float heightExceptionValue = 0;
};

class SceneryController : public Component {
 public:
  std::vector<BackgroundLayer> layers;
  /// Depth step between layers, in world units: layer i's container sits at local z = i x
  /// this, and Parallax takes that depth as its factor.
  int distanceBetweenLayers = 0;
  /// Height of the root above the camera, in world units before the root's own scale.
  float followVerticalOffset = 0;
  /// Its size sets the root's scale.
  std::shared_ptr<Sprite> resizingGuide;

  void start() override;
  void update() override;
  void fixedUpdate() override;

  void expansionRatio(const Sprite& sr);
  /// The root's scale that makes the guide cover this camera's view with a margin.
  static Vec2 expansionFor(const Sprite& guide, const Camera& cam);
  /// The pictures the layers will draw through this camera (each tile mirrors the one
  /// before it), so a level can have them made while it loads, before the layers exist.
  void rasterRequests(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const;
  void createBackgrounds();
  void repositionLayers(GameObject& layerContainer, SpriteRenderer& sprite, int layerIndex);
  void followVertical();

  Vec2 expansion() const { return expansion_; }
  SpriteRenderer* guideRenderer() const { return resizingSprite.get(); }

 private:
  Ref<GameObject> backgroundsParent;
  Ref<GameObject> goal;
  Ref<GameObject> cam;
  Ref<SpriteRenderer> resizingSprite;
  Vec2 screenBounds{};
  Vec2 expansion_{1, 1};
};

}  // namespace dv
