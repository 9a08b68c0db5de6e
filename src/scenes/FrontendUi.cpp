/*
 * Builds interface objects from the art's coordinates: a caller gives an anchor, an offset with y
 * downwards and a size, and node turns them into an anchored rectangle. The picture, tint, text
 * and button helpers go through node and then add their component, so the flip of y is made in one
 * place. Two larger trees are put together from these pieces: the hidden loading layer, and the
 * store services, whose router, adverts and toast are wired to each other by plain pointers.
 */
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
#include "scenes/UiBuilders.h"
#include "services/BuildSettings.h"
#include "services/StoreRouter.h"
#include "services/AdvertDispatcher.h"
#include "services/GoogleAdverts.h"
#include "services/HuaweiAdverts.h"
#include "services/HuaweiGameService.h"
#include "services/PlayGamesService.h"

namespace dv::fe {

namespace {

// Anchors are fractions of the parent with (0, 0) at the bottom left and y upwards, so the top
// edge is y = 1. A value outside the enum falls through the switch to the centre.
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


}  // namespace

GameObject* canvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* obj = scene.createObject(name);
  auto* c = obj->addComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return obj;
}

// The offset runs from the anchor to the rectangle's own centre. TopLeft with offset {100, 95} and
// size {140, 140} covers 30 to 170 from the left edge and 25 to 165 from the top.
GameObject* node(GameObject* parent, const std::string& name, Anchor anchor, Vec2 offset, Vec2 size) {
  // The art's y runs downwards; the interface's upwards.
  return ui::rect(parent->scene(), parent, name, anchorPoint(anchor), {0.5f, 0.5f}, {offset.x, -offset.y}, size);
}

Image* backdrop(GameObject* parent, const std::string& name, const std::string& sprite) {
  Image* img = image(parent, name, sprite, Anchor::Centre, {0, 0}, {1920, 1080});
  img->gameObject().addComponent<CoverParent>();
  return img;
}

GameObject* pageView(GameObject* parent, const std::string& name) {
  GameObject* view = node(parent, name, Anchor::Centre, {0, 0}, {1920, 1080});
  view->addComponent<CoverParent>();
  // The mask sits on the same object as CoverParent, so the cut edge belongs to the rectangle that
  // is fitted to the parent.
  view->addComponent<RectMask>();
  return view;
}

GameObject* fill(GameObject* parent, const std::string& name) { return ui::fill(parent->scene(), parent, name); }

Image* image(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
             Vec2 size) {
  return ui::image(node(parent, name, anchor, offset, size), ui::art(sprite), false);
}

Image* tint(GameObject* parent, const std::string& name, Color c, Anchor anchor, Vec2 offset, Vec2 size) {
  return ui::tint(node(parent, name, anchor, offset, size), c);
}

Text* text(GameObject* parent, const std::string& name, const std::string& value, Anchor anchor, Vec2 offset, Vec2 size,
           float fontSize, Color c, Align align, bool bold) {
  TextAlign a = align == Align::Left    ? TextAlign::MiddleLeft
               : align == Align::Right ? TextAlign::MiddleRight
                                       : TextAlign::MiddleCenter;
  // The cast drops any fraction of the font size: 27.9 becomes 27.
  Text* t = ui::text(node(parent, name, anchor, offset, size), static_cast<int>(fontSize), a, c, bold);
  t->text = value;
  return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
               Vec2 size, std::function<void()> onClick) {
  GameObject* obj = node(parent, name, anchor, offset, size);
  // Keeps an icon's proportions when the rectangle has another shape than the picture; labelButton
  // turns this off again.
  ui::image(obj, ui::art(sprite), true)->preserveAspect = true;
  return ui::button(obj, std::move(onClick));
}

Button* labelButton(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                    Anchor anchor, Vec2 offset, Vec2 size, float fontSize, std::function<void()> onClick) {
  Button* b = button(parent, name, sprite, anchor, offset, size, std::move(onClick));
  // The frame has to stretch to the full rectangle, however wide, for the label to fit on it. The
  // Image is found on the button's object because button puts both there.
  b->gameObject().getComponent<Image>()->preserveAspect = false;
  // A negative y moves the label up a little. On a 420x120 button it sits 4.8 pixels above the
  // middle in a 378x96 rectangle.
  text(&b->gameObject(), "label", label, Anchor::Centre, {0, -size.y * 0.04f}, {size.x * 0.9f, size.y * 0.8f}, fontSize);
  return b;
}

// canvasObj only tells which scene to build in. The layer is a root object, not a child, so hiding
// canvasObj does not hide it. The pointers returned are good for as long as the layer exists.
LoadingScreen loadingScreen(GameObject* canvasObj) {
  LoadingScreen out;
  // A canvas of its own above the screen's, so nothing of the screen takes presses during a load.
  GameObject* layer = canvas(canvasObj->scene(), "loadingscreen", 50);
  ui::tint(fill(layer, "shade"), {0.04f, 0.06f, 0.09f, 0.88f});
  GameObject* bar = node(layer, "bar", Anchor::Centre, {0, 120}, {1000, 60});
  out.slider = Slider::build(*bar, ui::art("ui/loading_bar_bg.svg"), ui::art("ui/loading_bar_fill.svg"));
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
  stores->appIcon = ui::art("ui/icon_play.svg");
  // The two store services, switched off until the router starts the build's own.
  stores->googleServices = scene.createObject("playservice", root);
  stores->googleServices->addComponent<PlayGamesService>()->storeRouter = stores;
  stores->googleServices->setActive(false);
  stores->huaweiServices = scene.createObject("huwauiservices", root);
  stores->huaweiServices->addComponent<HuaweiGameService>()->storeRouter = stores;
  stores->huaweiServices->setActive(false);

  // Bottom with y -190 puts the pill's centre 190 pixels above the screen's lower edge. The text
  // is a child of the pill, so switching the pill off hides both.
  Image* pill = image(root, "toast", "ui/toast_bg.svg", Anchor::Bottom, {0, -190}, {900, 110});
  stores->toastBackground = pill;
  stores->toast = text(&pill->gameObject(), "toasttext", "", Anchor::Centre, {0, -2}, {780, 80}, 42);
  pill->gameObject().setActive(false);

  // The dispatcher gets both advert back ends and both ids, whichever store the build is for; the
  // store itself is known to the router it points to.
  auto* ads = root->addComponent<AdvertDispatcher>();
  ads->storeRouter = stores;
  ads->googleAdId = settings.googleAdId;
  ads->huaweiAdId = settings.huaweiAdId;
  ads->rewardValue = settings.rewardValue;
  ads->googleAdverts = root->addComponent<GoogleAdverts>();
  ads->huaweiAdverts = root->addComponent<HuaweiAdverts>();
  return root;
}

void ensureStoreServices(Scene& scene) {
  // buildStoreServices makes a new tree on each call, so this test is what keeps a screen opened
  // later from adding a second one.
  if (StoreRouter::instance) return;
  buildStoreServices(scene);
}

}  // namespace dv::fe
