#include "scenes/FrontendUi.h"

#include <algorithm>

#include "frontend/CoverParent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/BuildSettings.h"
#include "services/StoreRouter.h"
#include "services/AdvertDispatcher.h"

namespace dv::fe {

namespace {

Vec2 anchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft: return {0, 1};
    case Anchor::Top: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Centre: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::Bottom: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

std::shared_ptr<Sprite> art(const std::string& path) { return Sprite::load("sprites/" + path); }

}  // namespace

GameObject* canvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* obj = scene.createObject(name);
  auto* c = obj->addComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return obj;
}

GameObject* node(GameObject* parent, const std::string& name, Anchor anchor, Vec2 offset, Vec2 size) {
  GameObject* obj = parent->scene().createObject(name, parent);
  auto* rt = obj->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchorPoint(anchor);
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {offset.x, -offset.y};
  rt->sizeDelta = size;
  return obj;
}

Image* backdrop(GameObject* parent, const std::string& name, const std::string& sprite) {
  Image* img = image(parent, name, sprite, Anchor::Centre, {0, 0}, {1920, 1080});
  img->gameObject().addComponent<CoverParent>();
  return img;
}

GameObject* pageView(GameObject* parent, const std::string& name) {
  GameObject* view = node(parent, name, Anchor::Centre, {0, 0}, {1920, 1080});
  view->addComponent<CoverParent>();
  view->addComponent<RectMask>();
  return view;
}

GameObject* fill(GameObject* parent, const std::string& name) {
  GameObject* obj = parent->scene().createObject(name, parent);
  obj->addComponent<RectTransform>()->stretch();
  return obj;
}

Image* image(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
             Vec2 size) {
  GameObject* obj = node(parent, name, anchor, offset, size);
  auto* img = obj->addComponent<Image>();
  img->sprite = art(sprite);
  img->raycastTarget = false;
  return img;
}

Image* tint(GameObject* parent, const std::string& name, Color c, Anchor anchor, Vec2 offset, Vec2 size) {
  GameObject* obj = node(parent, name, anchor, offset, size);
  auto* img = obj->addComponent<Image>();
  img->color = c;
  return img;
}

Text* text(GameObject* parent, const std::string& name, const std::string& value, Anchor anchor, Vec2 offset, Vec2 size,
           float fontSize, Color c, Align align, bool bold) {
  GameObject* obj = node(parent, name, anchor, offset, size);
  auto* t = obj->addComponent<Text>();
  t->text = value;
  t->fontSize = static_cast<int>(fontSize);
  t->bold = bold;
  t->color = c;
  t->effect = TextEffect::Outline;
  t->alignment = align == Align::Left ? TextAlign::MiddleLeft : align == Align::Right ? TextAlign::MiddleRight
                                                                                     : TextAlign::MiddleCenter;
  return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
               Vec2 size, std::function<void()> onClick) {
  GameObject* obj = node(parent, name, anchor, offset, size);
  auto* img = obj->addComponent<Image>();
  img->sprite = art(sprite);
  img->preserveAspect = true;
  auto* b = obj->addComponent<Button>();
  b->onClick = std::move(onClick);
  return b;
}

Button* labelButton(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                    Anchor anchor, Vec2 offset, Vec2 size, float fontSize, std::function<void()> onClick) {
  Button* b = button(parent, name, sprite, anchor, offset, size, std::move(onClick));
  b->gameObject().getComponent<Image>()->preserveAspect = false;
  text(&b->gameObject(), "label", label, Anchor::Centre, {0, -size.y * 0.04f}, {size.x * 0.9f, size.y * 0.8f}, fontSize);
  return b;
}

LoadingScreen loadingScreen(GameObject* canvasObj) {
  LoadingScreen out;
  // A canvas of its own above the screen's, so nothing of the screen takes presses during a load.
  GameObject* layer = canvas(canvasObj->scene(), "loadingscreen", 50);
  GameObject* shade = fill(layer, "shade");
  shade->addComponent<Image>()->color = {0.04f, 0.06f, 0.09f, 0.88f};
  GameObject* bar = node(layer, "bar", Anchor::Centre, {0, 120}, {1000, 60});
  out.slider = Slider::build(*bar, art("ui/loading_bar_bg.svg"), art("ui/loading_bar_fill.svg"));
  out.progressText = text(layer, "progresstext", "Loading 0 %", Anchor::Centre, {0, 30}, {900, 90}, 56);
  out.root = layer;
  layer->setActive(false);
  return out;
}

GameObject* buildStoreServices(Scene& scene) {
  const BuildSettings& settings = BuildSettings::get();
  GameObject* root = scene.createObject("MultiStoresManager");
  auto* c = root->addComponent<Canvas>();
  c->sortingOrder = 1000;  // toasts over everything, loading screens included
  auto* stores = root->addComponent<StoreRouter>();
  stores->store = settings.store;
  stores->googleLeaderboardId = settings.googleLeaderboardId;
  stores->huaweiLeaderboardId = settings.huaweiLeaderboardId;
  stores->productName = settings.productName;
  stores->appIcon = art("ui/icon_play.svg");
  // The two store services' places; this build has no client for either.
  stores->googleServices = scene.createObject("playservice", root);
  stores->googleServices->setActive(false);
  stores->huaweiServices = scene.createObject("huwauiservices", root);
  stores->huaweiServices->setActive(false);

  Image* pill = image(root, "toast", "ui/toast_bg.svg", Anchor::Bottom, {0, -190}, {900, 110});
  stores->toastBackground = pill;
  stores->toast = text(&pill->gameObject(), "toasttext", "", Anchor::Centre, {0, -2}, {780, 80}, 42);
  pill->gameObject().setActive(false);

  auto* ads = root->addComponent<AdvertDispatcher>();
  ads->storeRouter = stores;
  ads->googleAdId = settings.googleAdId;
  ads->huaweiAdId = settings.huaweiAdId;
  ads->rewardValue = settings.rewardValue;
  return root;
}

void ensureStoreServices(Scene& scene) {
  if (StoreRouter::instance) return;
  buildStoreServices(scene);
}

}  // namespace dv::fe
