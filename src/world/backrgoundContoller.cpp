/*
 * Builds the level's scenery once at start and keeps it fitted to the camera afterwards. start()
 * measures the screen, works out the stretch in expaintion, has createbackgrounds() hang one
 * container and sprite per layer under this object, and then shifts the whole root. From there
 * update() refreshes the root's scale from the guide sprite, while fixedUpdate() moves the root to
 * follow the camera's height. The stretch must be known before the layers are placed, because
 * their x offsets are divided by it.
 */
#include "world/backrgoundContoller.h"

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

void backrgoundContoller::start() {
  BackgroundsParent.reset(&gameObject());
  Camera* main = Camera::main();
  Goal.reset(gameObject().scene().findWithTag("Goal"));
  if (!main || !Goal) {
    log::warn("backrgoundContoller: the level has no {}; no scenery built", !main ? "main camera" : "object tagged Goal");
    setEnabled(false);
    return;
  }
  cam.reset(&main->gameObject());
  Vec3 camPos = cam->transform().position();
  Vec3 corner = main->screenToWorldPoint(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), camPos.z});
  screenBounds = corner.xy();
  if (resizingGuide) expansionratio(*resizingGuide);
  createbackgrounds();
  Transform& root = transform();
  Vec3 p = root.position();
  root.setPosition({p.x - 20, camPos.y + followverticaloffset, p.z});
}

// An orthographic size is half the visible height, so the view is 2 * s high and 2 * s * W / H
// wide. The ratio makes the guide cover that with 10% to spare across and 5% upwards: size 5 on a
// 1920x1080 screen with a 20x10 guide gives about 0.98 and 1.05. An early return keeps the
// previous ratio.
void backrgoundContoller::expansionratio(const Sprite& sr) {
  Vec2 size = sr.size();
  Camera* main = Camera::main();
  if (!main || size.x <= 0 || size.y <= 0) return;
  float s = main->orthographicSize;
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  expaintion.x = ((2 * s / H) * W / size.x) * 1.1f;
  expaintion.y = (2 * s / size.y) * 1.05f;
}

void backrgoundContoller::createbackgrounds() {
  GameObject& root = *BackgroundsParent;
  Scene& scene = root.scene();
  root.transform().setPosition({Goal->transform().position().x, 0, 0});

  auto* parallax = root.addComponent<Parallax>();
  // One slot per layer up front keeps slot and layer indexes equal; a layer without a sprite
  // leaves its slot empty.
  parallax->backgrounds.assign(layers.size(), Ref<GameObject>());

  auto* guide = root.addComponent<SpriteRenderer>();
  guide->sprite = resizingGuide;
  // Fully transparent, so the guide is never seen.
  guide->color = Color{0, 0, 0, 0};
  guide->sortingLayer = "Background";
  Resizingsprite.reset(guide);

  const std::string& sceneName =
      Engine::exists() && sceneManager().activeScene() ? sceneManager().activeSceneName() : scene.name();
  for (size_t i = 0; i < layers.size(); ++i) {
    int index = static_cast<int>(i);
    if (!layers[i].sprite) {
      report::analytics("Layer " + std::to_string(index) + " " + sceneName + " is Null");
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
    sr->sortingOrder = index * distanceBetweenlayers;
    repositionlayrs(*container, *sr, index);
    layer->addComponent<Tiling>()->reverseScale = true;
  }
  // Scaled last: the children join at unit world scale, and only a later change of the root's
  // scale stretches them.
  root.transform().setLocalScale({expaintion.x, expaintion.y, 1});
}

void backrgoundContoller::repositionlayrs(GameObject& layercontainer, SpriteRenderer& sprite, int layerindex) {
  Rect b = sprite.bounds();
  float g = BackgroundsParent->transform().lossyScale().y;
  float e = layers[static_cast<size_t>(layerindex)].heightexceptionvalue;
  // Cancels the root's offset once the root is scaled: with the goal at 300 and a stretch of 1.5,
  // local -200 lands at world 0, before start() shifts the root by -20.
  float x = -Goal->transform().position().x / expaintion.x;
  // A heightexceptionvalue of 0 means the height is computed; any other value is used as the local
  // y.
  float y = e == 0 ? b.h - screenBounds.y / g : e;
  float z = static_cast<float>(layerindex * distanceBetweenlayers);
  layercontainer.transform().setLocalPosition({x, y, z});
}

void backrgoundContoller::update() {
  if (!Resizingsprite || !resizingGuide) return;
  expansionratio(*resizingGuide);
  transform().setLocalScale({expaintion.x, expaintion.y, 1});
}

void backrgoundContoller::fixedUpdate() { followvertical(); }

void backrgoundContoller::followvertical() {
  if (!cam) return;
  Transform& root = transform();
  Vec3 p = root.position();
  Vec3 target{p.x, cam->transform().position().y + followverticaloffset * root.localScale().y, p.z};
  // A step of 0.02 s gives 1.2, clamped to 1, so the root reaches its target at once; a 0.01 s
  // step covers 0.6 of the way.
  float t = clamp01(Time::fixedDeltaTime() * 60);
  root.setPosition(lerp(p, target, t));
}

}  // namespace dv
