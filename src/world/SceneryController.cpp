/*
 * Builds a level's layered scenery once and then keeps it fitted to the camera. start() needs a
 * main camera and a goal; it takes the view's corner and the scale factor first, because
 * createBackgrounds() and repositionLayers() place the layers with both. After that update()
 * refreshes the scale each frame and fixedUpdate() the height, both acting on the root so that the
 * layers follow as its children.
 */
#include "world/SceneryController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "world/Parallax.h"
#include "world/Tiling.h"
#include "world/WorldKeys.h"

namespace dv {

namespace {
// A new scenery object starts at the world origin with unit scale and keeps that pose when
// it joins its parent.
GameObject* makeChild(Scene& scene, const char* name, GameObject& parent) {
  GameObject* o = scene.createObject(name);
  o->setParent(&parent, true);
  return o;
}
}  // namespace

void SceneryController::start() {
  backgroundsParent.reset(&gameObject());
  Camera* main = Camera::main();
  goal.reset(gameObject().scene().findWithTag(tags::kGoal));
  if (!main || !goal) {
    log::warn("scenery: the level has no {}; no scenery built", !main ? "main camera" : "goal");
    setEnabled(false);
    return;
  }
  cam.reset(&main->gameObject());
  Vec3 camPos = cam->transform().position();
  Vec3 corner = main->screenToWorldPoint(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), camPos.z});
  screenBounds = corner.xy();
  if (resizingGuide) expansionRatio(*resizingGuide);
  createBackgrounds();
  Transform& root = transform();
  // Read after createBackgrounds(), which has moved the root to the goal's x. With the goal at x
  // 300 the root ends at 280, and containers laid out from world x 0 begin at -20.
  Vec3 p = root.position();
  root.setPosition({p.x - 20, camPos.y + followVerticalOffset, p.z});
}

// Without a main camera, or with a guide of no size, the last factor stays in force (1 by 1 at
// first).
void SceneryController::expansionRatio(const Sprite& sr) {
  Vec2 size = sr.size();
  Camera* main = Camera::main();
  if (!main || size.x <= 0 || size.y <= 0) return;
  expansion_ = expansionFor(sr, *main);
}

Vec2 SceneryController::expansionFor(const Sprite& guide, const Camera& cam) {
  Vec2 size = guide.size();
  if (size.x <= 0 || size.y <= 0) return {1, 1};
  float s = cam.orthographicSize;
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // 2 * s is the view's height in world units, and times W / H its width. With s = 5, a 1920 x
  // 1080 screen and a 10 x 10 guide, the view is about 17.78 x 10, which gives a scale of about
  // 1.96 x 1.05 including the margins of 10 and 5 percent.
  return {((2 * s / H) * W / size.x) * 1.1f, (2 * s / size.y) * 1.05f};
}

void SceneryController::rasterRequests(const Camera& cam, std::vector<Sprite::RasterRequest>& out) const {
  if (!resizingGuide) return;
  Vec2 e = expansionFor(*resizingGuide, cam);
  float ppu = cam.pixelsPerUnit();
  for (const BackgroundLayer& l : layers) {
    if (!l.sprite) continue;
    // World size times scale times pixels per unit: a layer 20 units wide at scale 1.5 and 100
    // pixels per unit asks for 3000 pixels. The lower bound of 1 keeps a tiny layer from asking
    // for an empty picture.
    int w = std::max(1, static_cast<int>(std::lround(l.sprite->size().x * e.x * ppu)));
    int h = std::max(1, static_cast<int>(std::lround(l.sprite->size().y * e.y * ppu)));
    for (bool mirrored : {false, true}) out.push_back({l.sprite.get(), w, h, mirrored, false});
  }
}

void SceneryController::createBackgrounds() {
  GameObject& root = *backgroundsParent;
  Scene& scene = root.scene();
  root.transform().setPosition({goal->transform().position().x, 0, 0});

  auto* parallax = root.addComponent<Parallax>();
  // One slot per layer, filled by index, so slot i belongs to layer i even when an earlier layer
  // has no sprite.
  parallax->backgrounds.assign(layers.size(), Ref<GameObject>());

  // The guide is fully transparent and draws nothing visible, but update() stops rescaling once
  // this renderer is gone.
  auto* guide = root.addComponent<SpriteRenderer>();
  guide->sprite = resizingGuide;
  guide->color = Color{0, 0, 0, 0};
  guide->sortingLayer = "Background";
  resizingSprite.reset(guide);

  const std::string& sceneName =
      Engine::exists() && sceneManager().activeScene() ? sceneManager().activeSceneName() : scene.name();
  for (size_t i = 0; i < layers.size(); ++i) {
    int index = static_cast<int>(i);
    if (!layers[i].sprite) {
      report::analytics(keys::nullLayerAnalytics(index, sceneName));
      continue;
    }
    GameObject* container = makeChild(scene, "LayerContainer", root);
    parallax->backgrounds[i].reset(container);
    GameObject* layer = makeChild(scene, "Layer", *container);
    auto* sr = layer->addComponent<SpriteRenderer>();
    sr->sprite = layers[i].sprite;
    // Drawn behind the world; a layer that travels further with the camera reads as farther
    // away, so the depth that drives the parallax also sets the draw order.
    sr->sortingLayer = "Background";
    sr->sortingOrder = index * distanceBetweenLayers;
    repositionLayers(*container, *sr, index);
    layer->addComponent<Tiling>()->reverseScale = true;
  }
  // Scaled only after the containers are placed: repositionLayers() has already divided their x by
  // this factor.
  root.transform().setLocalScale({expansion_.x, expansion_.y, 1});
}

void SceneryController::repositionLayers(GameObject& layerContainer, SpriteRenderer& sprite, int layerIndex) {
  Rect b = sprite.bounds();
  float g = backgroundsParent->transform().lossyScale().y;
  float e = layers[static_cast<size_t>(layerIndex)].heightExceptionValue;
  // Cancels the root's offset once the root is scaled: with the goal at 300 and a scale of 1.5,
  // local x is -200, which becomes -300 from the root and so world x 0.
  float x = -goal->transform().position().x / expansion_.x;
  // Automatic height is the sprite's height less the view's upper edge in root units: 12 high with
  // the edge at 5 and a root scale of 1 gives 7. An exception value of exactly 0 can't be told
  // from "automatic".
  float y = e == 0 ? b.h - screenBounds.y / g : e;
  float z = static_cast<float>(layerIndex * distanceBetweenLayers);
  layerContainer.transform().setLocalPosition({x, y, z});
}

// The factor is worked out again each frame because the camera's view can widen, as it does at the
// finish.
void SceneryController::update() {
  if (!resizingSprite || !resizingGuide) return;
  expansionRatio(*resizingGuide);
  transform().setLocalScale({expansion_.x, expansion_.y, 1});
}

void SceneryController::fixedUpdate() { followVertical(); }

void SceneryController::followVertical() {
  if (!cam) return;
  Transform& root = transform();
  Vec3 p = root.position();
  // The offset grows with the root's scale, so 4 units at a scale of 1.05 become 4.2. The target
  // keeps the root's own x and z, so only the height moves.
  Vec3 target{p.x, cam->transform().position().y + followVerticalOffset * root.localScale().y, p.z};
  // A step of 0.02 s gives 1.2, clamped to 1, so the root reaches the target at once; a step of
  // 0.01 s closes 0.6 of the gap.
  float t = clamp01(Time::fixedDeltaTime() * 60);
  root.setPosition(lerp(p, target, t));
}

}  // namespace dv
