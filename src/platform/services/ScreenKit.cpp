/*
 * Assembles the service screens from a few layered helpers: canvasRoot() makes the full-window
 * root, rect() places a child, and panel() and label() add an image or text to such a child.
 * button() is a panel with a click handler and an optional label, and picture() is a panel that
 * lets pointers through. Objects belong to their scene, so the returned pointers are for further
 * set-up and do not own anything.
 */
#include "platform/services/ScreenKit.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace dv::stores {

GameObject* ScreenKit::canvasRoot(const std::string& name, int sortingOrder, Color backdrop) {
  GameObject* root = Engine::get().scenes().persistentScene().createObject(name);
  root->addComponent<Canvas>()->sortingOrder = sortingOrder;
  root->addComponent<RectTransform>()->stretch();
  GameObject* shade = Engine::get().scenes().persistentScene().createObject("backdrop", root);
  shade->addComponent<RectTransform>()->stretch();
  shade->addComponent<Image>()->color = backdrop;
  return root;
}

RectTransform* ScreenKit::rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
  // The child goes into its parent's scene, so everything under a canvasRoot() stays in the
  // persistent scene.
  GameObject* o = parent->scene().createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  // With both anchors on one point, sizeDelta is the full size and does not grow with the parent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Image* ScreenKit::panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                        const std::shared_ptr<Sprite>& sprite) {
  auto* img = rect(parent, name, pos, size)->gameObject().addComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  // Panels stop pointers by default; callers that lay one over a button must turn this off.
  img->raycastTarget = true;
  return img;
}

Text* ScreenKit::label(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, int fontSize,
                       Color color, TextAlign align, bool bold) {
  auto* t = rect(parent, name, pos, size)->gameObject().addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  t->bold = bold;
  return t;
}

Button* ScreenKit::button(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
                          const ScreenLook& look, bool primary, std::function<void()> onClick) {
  Image* img = panel(parent, name, pos, size, primary ? look.accent : look.button, look.buttonSprite);
  // Image and Button share one object, which lets callers recolour a button through
  // getComponent<Image>().
  auto* b = img->gameObject().addComponent<Button>();
  b->onClick = std::move(onClick);
  // Empty text makes no label child, leaving room for callers to add their own content, as the
  // star and saved-game rows do.
  if (!text.empty()) {
    // The font is 42% of the height, capped at 34: a height of 50 gives 21, while 96 would give 40
    // and is capped.
    label(&img->gameObject(), "label", text, {0, 0}, size, static_cast<int>(std::min(34.0f, size.y * 0.42f)),
          primary ? look.accentText : look.buttonText, TextAlign::MiddleCenter, true);
  }
  return b;
}

Image* ScreenKit::picture(GameObject* parent, const std::string& name, const std::string& path, Vec2 pos, Vec2 size) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  if (path.empty() || !std::filesystem::exists(path, ec)) return nullptr;
  // White tint leaves the picture's own colours unchanged.
  Image* img = panel(parent, name, pos, size, Color{1, 1, 1, 1}, Sprite::load(path));
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

}  // namespace dv::stores
