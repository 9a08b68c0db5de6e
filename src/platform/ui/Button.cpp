/*
 * Tracks how many pointers hold a button and turns presses and releases into the onDown, onUp and
 * onClick callbacks. Input sources go through the holds table, which ties each source id to at
 * most one button and calls press() and release() on it. The find functions look buttons up by
 * name in the live scenes. Callbacks may destroy buttons or change the table, so state is updated
 * before they run and life is checked after.
 */
#include "platform/ui/Button.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace dv {

bool Button::usable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button's own object and goes up to the root; one non-interactable
  // CanvasGroup on the way is enough to disable it.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* g = o->getComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

Color Button::currentTint() const {
  if (!usable()) return disabledTint;
  if (held()) return pressedTint;
  return {};
}

namespace {
ButtonObserver& observer() {
  static ButtonObserver o;
  return o;
}
}  // namespace

void setButtonObserver(ButtonObserver o) { observer() = std::move(o); }

void Button::press() {
  if (observer()) observer()(*this, ButtonAction::Press);
  // Only the first holder fires onDown: a second pointer raises the count from 1 to 2 silently.
  if (holders_++ == 0 && onDown) onDown();
}

void Button::release(bool doClick) {
  if (observer()) observer()(*this, doClick ? ButtonAction::Release : ButtonAction::ReleaseWithoutClick);
  bool wasHeld = holders_ > 0;
  if (wasHeld) --holders_;
  // With two holders, the first release leaves 1 and ends here without onUp or a click, so the
  // last release alone decides whether to click.
  if (holders_ > 0) return;  // another pointer still holds it
  // Callbacks may destroy or hide this button: read what is needed first.
  auto token = lifeToken();
  if (onUp) onUp();
  // alive is tested before usable(), which reads this object and must not run once onUp has
  // destroyed it. A release with no press before it never clicks.
  if (doClick && wasHeld && token->alive && usable() && onClick) onClick();
}

void Button::click() {
  auto token = lifeToken();
  press();
  // onDown or the observer may have destroyed the button during press().
  if (token->alive) release(true);
}

namespace {
// Buttons named so, in the live scenes; topmost canvas first, then hierarchy order.
template <typename Fn>
void forEachNamedButton(std::string_view name, Fn&& fn) {
  if (!Engine::exists()) return;
  Engine::get().scenes().forEachLiveScene([&](Scene& s) {
    for (auto& o : s.objects())
      if (!o->destroying() && o->name == name)
        if (auto* b = o->getComponent<Button>()) fn(b);
  });
}

int canvasOrder(const Button& b) {
  auto* c = b.gameObject().getComponentInParent<Canvas>();
  return c ? c->sortingOrder : 0;
}
}  // namespace

Button* findActiveButton(std::string_view name) {
  Button* best = nullptr;
  forEachNamedButton(name, [&](Button* b) {
    // The strict comparison keeps the first one met on a tie: with sorting orders 0, 5 and 5 the
    // second button wins.
    if (b->usable() && (!best || canvasOrder(*b) > canvasOrder(*best))) best = b;
  });
  return best;
}

bool buttonExists(std::string_view name) {
  bool found = false;
  forEachNamedButton(name, [&](Button*) { found = true; });
  return found;
}

Button* findAnyButton(std::string_view name) {
  // A usable button is preferred; otherwise the first match is returned even if it is disabled or
  // hidden.
  if (Button* b = findActiveButton(name)) return b;
  Button* any = nullptr;
  forEachNamedButton(name, [&](Button* b) {
    if (!any) any = b;
  });
  return any;
}

namespace holds {
namespace {
std::unordered_map<uint64_t, Ref<Button>>& table() {
  static std::unordered_map<uint64_t, Ref<Button>> t;
  return t;
}
}  // namespace

void press(uint64_t src, Button& b) {
  auto& t = table();
  auto it = t.find(src);
  // Repeating a press on the same button must not raise its holder count, since only one release
  // will follow.
  if (it != t.end() && it->second.get() == &b) return;
  if (it != t.end() && it->second) {
    // A source holds one button at a time: let go of the old one first.
    Button* old = it->second.get();
    // The entry goes before the callbacks run, because they may call back into this table and make
    // the iterator invalid.
    t.erase(it);
    old->release(false);
  }
  t[src] = Ref<Button>(&b);
  b.press();
}

Button* heldBy(uint64_t src) {
  auto& t = table();
  auto it = t.find(src);
  return it == t.end() ? nullptr : it->second.get();
}

bool release(uint64_t src, bool click) {
  auto& t = table();
  auto it = t.find(src);
  if (it == t.end()) return false;
  // Null when the button died while held; the entry is still dropped and the caller gets false.
  Button* b = it->second.get();
  t.erase(it);
  if (b) b->release(click);
  return b != nullptr;
}

// Only the table is emptied; release() is not called on the buttons.
void clear() { table().clear(); }
}  // namespace holds

}  // namespace dv
