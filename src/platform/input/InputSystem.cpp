/*
 * Turns SDL events into holds on on-screen buttons, each filed under a source id made from the
 * key, or from the pad and control. Each frame beginFrame drains SDL's queue through handleEvent,
 * which sends keys and pad controls to the bound buttons and mouse and finger positions to the
 * UiSystem as pointers. A press that finds no bound button may move or click the focus instead.
 * Bound sources stay in held_ while down, and pressHeld tries them again after the events, so a
 * button that appears later is still pressed.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/core/AppFocus.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextEntry.h"
#include "platform/ui/UiSystem.h"

namespace dv {

namespace {

constexpr int kPress = 16000;   // an axis past half way holds its control
constexpr int kRelease = 8000;  // and lets go below a quarter, so it does not flicker
// Finger pointers use ids 1 to 63; id 0 is the mouse.
constexpr int kMaxFingers = 63;

// The pad id sits above the low 24 bits and the control's hash fills them, so the same control on
// two pads gives two sources. Press and release must build the id from the same pair to meet.
uint64_t padSource(int32_t pad, const std::string& control) {
  return holds::source(holds::kPad, (static_cast<uint64_t>(static_cast<uint32_t>(pad)) << 24) ^
                                        (std::hash<std::string>{}(control) & 0xffffffu));
}
}  // namespace

namespace {
InputSystem* g_input = nullptr;
}

InputSystem* InputSystem::current() { return g_input; }

// Down and up go through handleEvent in one call, so keyUp or padUp takes the source out of held_
// again before pressHeld can see it. Like device input, a tap does nothing while player input is
// off.
void InputSystem::tap(const std::string& name, bool gamepad) {
  SDL_Event e{};
  if (gamepad) {
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(SDL_GameControllerGetButtonFromString(name.c_str()));
    handleEvent(e);
    e.type = SDL_CONTROLLERBUTTONUP;
    handleEvent(e);
  } else {
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    handleEvent(e);
    e.type = SDL_KEYUP;
    handleEvent(e);
  }
}

// The built-in bindings are in place first and controls.json is applied over them, so a run
// without an engine or a data directory still has controls.
InputSystem::InputSystem(bool headless) : headless_(headless), bindings_(InputBindings::defaults()) {
  g_input = this;
  if (Engine::exists() && !Engine::get().config().dataDir.empty()) {
    std::string path = (std::filesystem::path(Engine::get().config().dataDir) / "controls.json").string();
    std::string error;
    if (!bindings_.applyFile(path, &error)) log::warn("{}; using the default controls", error);
  }
  if (!headless_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::info("input: no gamepad support: {}", SDL_GetError());
}

InputSystem::~InputSystem() {
  // A newer instance may have taken the pointer over; destroying an older one must not clear it.
  if (g_input == this) g_input = nullptr;
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (!headless_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputSystem::beginFrame() {
  if (!headless_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  }
  // Runs after the events, so a key that came up this frame has already left held_ and is not
  // pressed again.
  pressHeld();
}

// Dropping the old entry first keeps at most one per source. A source with no bindings is not kept
// at all.
void InputSystem::keepHeld(uint64_t source, const std::vector<std::string>& buttons) {
  if (buttons.empty()) return;
  letGo(source);
  held_.push_back({source, buttons});
}

void InputSystem::letGo(uint64_t source) {
  std::erase_if(held_, [source](const Held& h) { return h.source == source; });
}

void InputSystem::pressHeld() {
  if (!playerInput_) return;
  for (const Held& h : held_)
    if (!holds::heldBy(h.source)) pressBound(h.source, h.buttons);
}

// Built on first use, so a hotkey can be set before an InputSystem exists; all instances share the
// map.
std::map<SDL_Keycode, std::function<void()>>& InputSystem::hotkeys() {
  static std::map<SDL_Keycode, std::function<void()>> keys;
  return keys;
}

void InputSystem::setHotkey(SDL_Keycode key, std::function<void()> fn) {
  if (fn) hotkeys()[key] = std::move(fn);
  else hotkeys().erase(key);
}

void InputSystem::setPlayerInputEnabled(bool enabled, std::function<void()> onEscape) {
  // handleEvent drops key-up events while input is off, so whatever is down has to be let go at
  // the switch or it would stay held.
  if (!enabled && playerInput_) releaseAll();
  playerInput_ = enabled;
  onEscape_ = enabled ? nullptr : std::move(onEscape);
}

void InputSystem::releaseAll() {
  // A source stays listed after its ordinary release, so some of these may hold nothing by now.
  for (uint64_t s : sources_) holds::release(s, false);
  sources_.clear();
  held_.clear();
  padHeld_.clear();
  if (auto* ui = UiSystem::current()) ui->releaseAllPointers();
  fingers_.clear();
}

// Takes the first name with an active button, trying each name's fallback before the next name:
// for A then B the order is A, A's fallback, B, B's fallback. False lets the caller use the key
// for the focus instead.
bool InputSystem::pressBound(uint64_t source, const std::vector<std::string>& buttons) {
  for (const auto& name : buttons) {
    Button* b = findActiveButton(name);
    if (!b)
      if (auto alt = bindings_.fallbacks.find(name); alt != bindings_.fallbacks.end()) b = findActiveButton(alt->second);
    if (b) {
      holds::press(source, *b);
      if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
      return true;
    }
  }
  return false;
}

// Stricter than pressBound: the button must also be reachable, so a covered one is passed over for
// the next name.
bool InputSystem::pressPrimary(uint64_t source) {
  UiSystem* ui = UiSystem::current();
  if (!ui) return false;
  for (const std::string& name : bindings_.mainButtons) {
    Button* b = findActiveButton(name);
    if (!b || !ui->reachable(*b)) continue;
    holds::press(source, *b);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
    return true;
  }
  return false;
}

void InputSystem::keyDown(const SDL_KeyboardEvent& k) {
  SDL_Keycode key = k.keysym.sym;
  if (TextReceiver* typing = textentry::receiver()) {
    // A text field takes Backspace (repeats included) and the letters, which then come
    // as text input; Enter, Tab and the other keys still work the menus.
    if (key == SDLK_BACKSPACE) {
      typing->erase();
      return;
    }
    // Covers codes 32 to 126, so typing a letter fires no hotkey or binding. Enter (13) and Tab
    // (9) lie below the range and carry on.
    if (key >= SDLK_SPACE && key < SDLK_DELETE) return;
  }
  // Comes after the text check so that a held Backspace goes on erasing, while other keys act once
  // per press.
  if (k.repeat) return;
  if (capture_) {
    // Emptied before the call, so a taker may ask for another capture without having it wiped
    // afterwards.
    auto taker = std::move(capture_);
    capture_ = nullptr;
    taker(SDL_GetKeyName(key), false);
    return;
  }
  bool alt = (k.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    if (auto* g = Graphics::current()) g->toggleFullscreen();
    return;
  }
  if (auto hotkey = hotkeys().find(key); hotkey != hotkeys().end()) {
    hotkey->second();
    return;
  }
  const uint64_t source = holds::source(holds::kKey, static_cast<uint64_t>(key));
  const std::vector<std::string> buttons = bindings_.buttonsForKey(key);
  // Kept before the press is tried, so a key whose button is not shown yet is retried by
  // pressHeld.
  keepHeld(source, buttons);
  if (pressBound(source, buttons)) return;
  UiSystem* ui = UiSystem::current();
  if (!ui) return;
  switch (key) {
    case SDLK_TAB: ui->moveFocus((k.keysym.mod & KMOD_SHIFT) ? -1 : 1); break;
    case SDLK_UP: ui->moveFocus(-1); break;
    case SDLK_DOWN: ui->moveFocus(1); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Enter clicks the focused button, else presses the screen's main button (let go as
      // the key comes up), else shows where the focus is so the next Enter clicks.
      if (ui->clickFocused()) break;
      if (pressPrimary(holds::source(holds::kKey, static_cast<uint64_t>(key)))) break;
      ui->moveFocus(1);
      break;
    default: break;
  }
}

void InputSystem::keyUp(const SDL_KeyboardEvent& k) {
  const uint64_t source = holds::source(holds::kKey, static_cast<uint64_t>(k.keysym.sym));
  // Must leave held_ as well as release, or the next pressHeld would press the button again.
  letGo(source);
  holds::release(source, true);
}

void InputSystem::padDown(int32_t pad, const std::string& control) {
  if (capture_) {
    auto taker = std::move(capture_);
    capture_ = nullptr;
    taker(control, true);
    return;
  }
  const std::vector<std::string> buttons = bindings_.buttonsForPad(control);
  keepHeld(padSource(pad, control), buttons);
  if (pressBound(padSource(pad, control), buttons)) return;
  UiSystem* ui = UiSystem::current();
  if (!ui) return;
  if (control == "dpup" || control == "dpleft") ui->moveFocus(-1);
  else if (control == "dpdown" || control == "dpright") ui->moveFocus(1);
  else if (control == "a" && !ui->clickFocused() && !pressPrimary(padSource(pad, control))) ui->moveFocus(1);
}

void InputSystem::padUp(int32_t pad, const std::string& control) {
  letGo(padSource(pad, control));
  holds::release(padSource(pad, control), true);
}

// A stick axis acts as two controls, one per direction. With leftx at -20000, "leftx-" gets 20000
// and goes down; it stays down at -10000 and comes up at -7000. Triggers have one direction and
// keep the plain name.
void InputSystem::padAxis(int32_t pad, SDL_GameControllerAxis axis, int value) {
  const char* name = SDL_GameControllerGetStringForAxis(axis);
  if (!name) return;
  std::string base = name;
  auto update = [&](const std::string& control, int amount) {
    bool& held = padHeld_[{pad, control}];
    if (!held && amount > kPress) {
      held = true;
      padDown(pad, control);
    } else if (held && amount < kRelease) {
      held = false;
      padUp(pad, control);
    }
  };
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    update(base, value);
  } else {
    update(base + "-", -value);
    update(base + "+", value);
  }
}

// Gives a finger the lowest free id and keeps it until the finger lifts: with 1 and 3 in use, a
// new finger gets 2.
int InputSystem::pointerFor(int64_t finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  for (int id = 1; id <= kMaxFingers; ++id) {
    bool used = false;
    for (auto& [f, p] : fingers_) used = used || p == id;
    if (!used) return fingers_[finger] = id;
  }
  return kMaxFingers;
}

void InputSystem::handleEvent(const SDL_Event& e) {
  if (!playerInput_ && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE && onEscape_) {
      // Called through a copy, because the callback may call setPlayerInputEnabled, which replaces
      // onEscape_ while it runs.
      auto escape = onEscape_;
      escape();
    }
    return;
  }
  UiSystem* ui = UiSystem::current();
  switch (e.type) {
    case SDL_QUIT:
      if (Engine::exists()) Engine::get().quit();
      break;
    case SDL_WINDOWEVENT:
      if (auto* g = Graphics::current()) g->handleWindowEvent(e);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        releaseAll();  // no key stays stuck down
        AppFocus::changed(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        AppFocus::changed(true);
      }
      break;
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_TEXTINPUT:
      if (TextReceiver* typing = textentry::receiver()) typing->typeText(e.text.text);
      break;
    case SDL_KEYUP: keyUp(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events; those are skipped here since the finger events
      // below already handle them.
      if (ui && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        ui->pointerDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (ui && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        ui->pointerUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (ui && e.motion.which != SDL_TOUCH_MOUSEID)
        ui->pointerMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!ui) break;
      // SDL gives finger positions as 0 to 1 of the window, so 0.5 on a 1280 wide screen is 640.
      Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()), e.tfinger.y * static_cast<float>(Screen::height())};
      int id = pointerFor(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) ui->pointerDown(id, p);
      else if (e.type == SDL_FINGERMOTION) ui->pointerMove(id, p);
      else {
        ui->pointerUp(id, p);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // On connection the event carries a device index, on removal an instance id; pads_ is
        // keyed by the latter.
        int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) SDL_GameControllerClose(pad);
        else {
          pads_[id] = pad;
          log::info("input: gamepad \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // What that pad held is let go.
        for (auto h = padHeld_.begin(); h != padHeld_.end();)
          if (h->first.first == e.cdevice.which) {
            if (h->second) padUp(e.cdevice.which, h->first.second);
            h = padHeld_.erase(h);
          } else {
            ++h;
          }
        // padHeld_ knows only axis directions, so the pad's buttons are released by going through
        // every button name.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
          if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)))
            holds::release(padSource(e.cdevice.which, n), false);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A button SDL has no name for is ignored, which is also where an unknown name given to tap
      // ends up.
      if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) padDown(e.cbutton.which, n);
        else padUp(e.cbutton.which, n);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      padAxis(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
      break;
    default: break;
  }
}

}  // namespace dv
