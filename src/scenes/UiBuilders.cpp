/*
 * Thin helpers that create interface objects or add one component to an existing one, returning a
 * raw pointer for further setup. The usual order is a rectangle first, from rect() or fill(), and
 * then a picture, text or button on that object.
 */
#include "scenes/UiBuilders.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dv::ui {

std::shared_ptr<Sprite> art(const std::string& path) { return Sprite::load("sprites/" + path); }

GameObject* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
  GameObject* o = s.createObject(name, parent);
  auto* r = o->addComponent<RectTransform>();
  // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta is
  // its actual size.
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = pivot;
  r->anchoredPosition = at;
  r->sizeDelta = size;
  return o;
}

GameObject* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
  // The anchor doubles as the pivot: with {1, 1} and `at` {-10, -10}, the top right corner sits 10
  // units inside the parent's.
  return rect(s, parent, name, anchor, anchor, at, size);
}

GameObject* fill(Scene& s, GameObject* parent, const std::string& name) {
  GameObject* o = s.createObject(name, parent);
  o->addComponent<RectTransform>()->stretch();
  return o;
}

Image* image(GameObject* o, std::shared_ptr<Sprite> sprite, bool catchesPointers) {
  auto* i = o->addComponent<Image>();
  i->sprite = std::move(sprite);
  i->raycastTarget = catchesPointers;
  return i;
}

Image* tint(GameObject* o, Color c) {
  auto* i = o->addComponent<Image>();
  i->color = c;
  return i;
}

Text* text(GameObject* o, int fontSize, TextAlign align, Color color, bool bold) {
  auto* t = o->addComponent<Text>();
  t->fontSize = fontSize;
  t->bold = bold;
  t->alignment = align;
  t->effect = TextEffect::Outline;
  t->color = color;
  return t;
}

Button* button(GameObject* o, std::function<void()> onClick) {
  auto* b = o->addComponent<Button>();
  b->onClick = std::move(onClick);
  return b;
}

Button* holdButton(GameObject* o, std::function<void(bool)> onHold) {
  auto* b = o->addComponent<Button>();
  b->pressedTint = Color{1, 1, 1, 1};
  // Each handler keeps its own copy of onHold, so state stored by value inside it is not shared
  // between press and release.
  b->onDown = [onHold] { onHold(true); };
  b->onUp = [onHold] { onHold(false); };
  return b;
}

}  // namespace dv::ui
