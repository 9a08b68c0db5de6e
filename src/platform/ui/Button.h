#pragma once
// A pressable interface object. A pointer (a finger, the mouse, a bound key, a script)
// pressing it calls onDown; letting go calls onUp and, when the pointer is still over it,
// onClick. Several pointers may hold one button: onDown comes with the first and onUp with
// the last. A release that no press came before still calls onUp (it only restores the
// button's look in the game), never onClick.
//
// The game names each button's object after the operation it calls ("gas", "menu",
// "pausebutton"), and input finds buttons by that name.
#include <cstdint>
#include <functional>
#include <string_view>
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class Graphic;

class Button : public Component {
 public:
  DV_CLONEABLE(Button)
  Button() = default;
  /// A copy is not held, whatever holds the original.
  Button(const Button& o)
      : Component(o), onClick(o.onClick), onDown(o.onDown), onUp(o.onUp), interactable(o.interactable),
        pressedTint(o.pressedTint), disabledTint(o.disabledTint) {}

  std::function<void()> onClick;
  std::function<void()> onDown;
  std::function<void()> onUp;
  bool interactable = true;
  /// Multiplies the graphics of the button's own object while it is held.
  Color pressedTint{0.72f, 0.72f, 0.72f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.55f};

  /// Active, enabled, interactable and not switched off by a canvas group above it.
  bool usable() const;
  bool held() const { return holders_ > 0; }
  /// The tint of the button's look right now (white when idle).
  Color currentTint() const;

  /// One more pointer holds the button.
  void press();
  /// One pointer lets go; click when it was still over the button.
  void release(bool click);
  /// Press and release in one go (onDown, onUp, onClick).
  void click();

 private:
  int holders_ = 0;
};

/// The active, usable button whose object has this name, in the live scenes (topmost
/// canvas first), or null.
Button* findActiveButton(std::string_view name);
/// Whether any button object of this name exists in the live scenes, shown or hidden.
bool buttonExists(std::string_view name);
/// Any button of this name, preferring the active one (for releases).
Button* findAnyButton(std::string_view name);

/// What a button went through, for an observer of every button (the input recorder).
enum class ButtonAction : uint8_t { Press, Release, ReleaseWithoutClick };
using ButtonObserver = std::function<void(const Button&, ButtonAction)>;
/// One observer at a time; an empty function removes it.
void setButtonObserver(ButtonObserver observer);

/// Who holds which button: every pointer, key or script finger is a source.
namespace holds {
/// Presses b for source (nothing when the source already holds it).
void press(uint64_t source, Button& b);
/// The button the source holds, or null.
Button* heldBy(uint64_t source);
/// The source lets go of its button; returns false when it held none.
bool release(uint64_t source, bool click);
/// Forgets every hold without calling anything (a new engine).
void clear();

enum Kind : uint64_t { kPointer = 1, kKey = 2, kPad = 3, kScript = 4 };
constexpr uint64_t source(Kind kind, uint64_t id) { return (static_cast<uint64_t>(kind) << 56) | (id & 0x00ffffffffffffffull); }
}  // namespace holds

}  // namespace dv
