#pragma once
// Keyboard, mouse, touch and gamepad into the on-screen buttons. A bound key or control
// presses the active button of its name exactly as a finger would (a hidden button is not
// pressed) and its release lets go of it. A key whose button is hidden presses the button's
// fallback, when the bindings name one; Tab / Shift+Tab (and Up / Down, the
// d-pad, when no shown driving button claims them) move the focus, Enter or gamepad A
// clicks the focused button or, with nothing focused, presses the screen's main button (the
// first shown of the bindings' main buttons) when no panel covers it. F11 or Alt+Enter switches fullscreen.
#include <SDL.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/input/InputBindings.h"

namespace dv {

class Button;

class InputSystem : public EngineSystem {
 public:
  /// A headless run reads no devices (its input comes from a script); the bindings still
  /// load so that handleEvent works.
  explicit InputSystem(bool headless = false);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Polls the window's events (not in a headless run).
  void beginFrame() override;
  /// One event, as if it came from SDL.
  void handleEvent(const SDL_Event& e);
  /// The input system of the program, or null.
  static InputSystem* current();
  /// Presses and lets go of a key (by SDL's name) or a gamepad button, as a device would.
  void tap(const std::string& keyName, bool gamepad);

  /// The next key (by SDL's name) or gamepad control pressed goes to `taker` instead of
  /// pressing anything; a second call replaces the first, an empty one stops waiting.
  using Capture = std::function<void(const std::string& name, bool gamepad)>;
  void captureNext(Capture taker) { capture_ = std::move(taker); }
  bool capturing() const { return static_cast<bool>(capture_); }

  const InputBindings& bindings() const { return bindings_; }
  void setBindings(InputBindings b) { bindings_ = std::move(b); }
  /// Lets go of everything keys, pads and pointers hold (focus lost).
  void releaseAll();
  /// A key that runs `fn` on every screen instead of pressing a button (null: forget it).
  /// Window focus changes go to AppFocus::changed.
  static void setHotkey(SDL_Keycode key, std::function<void()> fn);
  /// While off (a recorded run plays back), keys, pads and pointers press nothing; closing
  /// the window and window events still work, and Escape calls `onEscape` (when given).
  void setPlayerInputEnabled(bool enabled, std::function<void()> onEscape = {});

 private:
  void keyDown(const SDL_KeyboardEvent& k);
  void keyUp(const SDL_KeyboardEvent& k);
  bool pressBound(uint64_t source, const std::vector<std::string>& buttons);
  /// A key or pad control held down keeps its buttons: while it holds none of them (none
  /// was on screen when it went down, or the one it pressed went with its scene), it
  /// presses the first to show up. Gas held through a level's loading screen, or from the
  /// results of the level before, drives as soon as the car can.
  void keepHeld(uint64_t source, const std::vector<std::string>& buttons);
  void letGo(uint64_t source);
  void pressHeld();
  /// Presses the screen's main button for a source; false when none is shown and free.
  bool pressPrimary(uint64_t source);
  void padDown(int32_t pad, const std::string& control);
  void padUp(int32_t pad, const std::string& control);
  void padAxis(int32_t pad, SDL_GameControllerAxis axis, int value);
  int pointerFor(int64_t finger);
  static std::map<SDL_Keycode, std::function<void()>>& hotkeys();

  bool headless_;
  bool playerInput_ = true;
  std::function<void()> onEscape_;
  Capture capture_;
  InputBindings bindings_;
  std::map<int32_t, SDL_GameController*> pads_;
  std::map<std::pair<int32_t, std::string>, bool> padHeld_;  // axis directions held
  std::map<int64_t, int> fingers_;                            // SDL finger -> pointer id
  std::vector<uint64_t> sources_;                             // key and pad sources seen
  struct Held {
    uint64_t source;
    std::vector<std::string> buttons;
  };
  std::vector<Held> held_;
};

}  // namespace dv
