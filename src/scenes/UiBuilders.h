#pragma once
// The building blocks every screen's interface is assembled from: interface rectangles,
// pictures, outlined texts and buttons. The start screen, garage and map lay them out through
// FrontendUi.h; the level's driving interface and its results panel use them directly.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace dv {
class Button;
class GameObject;
class Image;
class Scene;
class Sprite;
}  // namespace dv

namespace dv::ui {

/// A picture of assets/sprites ("ui/panel.svg").
std::shared_ptr<Sprite> art(const std::string& path);

/// An interface rectangle in `parent`: the point `pivot` of the rectangle (0..1 on each axis)
/// sits `at` away from the point `anchor` of the parent (likewise 0..1), x to the right and y
/// up.
GameObject* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size);
/// A rectangle hung by the same point of itself and of its parent (a corner hangs on that
/// corner).
GameObject* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size);
/// A rectangle filling its parent.
GameObject* fill(Scene& s, GameObject* parent, const std::string& name);

/// A picture on `o`; it takes pointer presses when `catchesPointers`.
Image* image(GameObject* o, std::shared_ptr<Sprite> sprite, bool catchesPointers);
/// A flat tinted rectangle on `o`, which takes pointer presses.
Image* tint(GameObject* o, Color c);

/// A text on `o` with a dark outline, so it reads over the art.
Text* text(GameObject* o, int fontSize, TextAlign align = TextAlign::MiddleCenter, Color color = Color{1, 1, 1, 1},
           bool bold = true);

/// A button on `o` that runs `onClick` when pressed and let go over it.
Button* button(GameObject* o, std::function<void()> onClick);
/// A driving control on `o`: `onHold(true)` while pressed, `onHold(false)` when let go. It
/// shows its own pressed look, so the press does not tint it.
Button* holdButton(GameObject* o, std::function<void(bool)> onHold);

}  // namespace dv::ui
