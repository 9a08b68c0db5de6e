/*
 * Turns key and gamepad control names into the buttons they press. A controls text is checked
 * against the known names and applied to a copy, which replaces the bindings only when everything
 * passed; lookups then walk the maps of name lists. The defaults are one shared object, also used
 * to warn about unfamiliar button names.
 */
#include "platform/input/InputBindings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace dv {

namespace {
// Created on first use, so it can be set or read even while other statics are being initialised.
InputBindings& registeredDefaults() {
  static InputBindings b;
  return b;
}
}  // namespace

const InputBindings& InputBindings::defaults() { return registeredDefaults(); }

void InputBindings::setDefaults(InputBindings b) { registeredDefaults() = std::move(b); }

bool InputBindings::validPadControl(const std::string& c) {
  if (SDL_GameControllerGetButtonFromString(c.c_str()) != SDL_CONTROLLER_BUTTON_INVALID) return true;
  if (c == "lefttrigger" || c == "righttrigger") return true;
  // A stick axis needs its direction: "leftx-" is cut to "leftx" and accepted, while plain "leftx"
  // or a lone "-" is refused.
  if (c.size() > 1 && (c.back() == '-' || c.back() == '+')) {
    std::string axis = c.substr(0, c.size() - 1);
    return axis == "leftx" || axis == "lefty" || axis == "rightx" || axis == "righty";
  }
  return false;
}

bool InputBindings::applyJson(const std::string& text, const std::string& source, std::string* error) {
  auto fail = [&](std::string msg) {
    if (error) *error = fmt::format("controls \"{}\": {}", source, msg);
    return false;
  };
  // With exceptions off, bad JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("must be an object with \"keyboard\" and/or \"gamepad\"");
  // Work on a copy, as an error may turn up after earlier lists were already replaced.
  InputBindings next = *this;
  for (const char* section : {"keyboard", "gamepad"}) {
    if (!doc.contains(section)) continue;
    const auto& sec = doc[section];
    if (!sec.is_object()) return fail(fmt::format("field \"{}\": must be an object of button -> names", section));
    auto& target = std::string_view(section) == "keyboard" ? next.keyboard : next.gamepad;
    for (auto it = sec.begin(); it != sec.end(); ++it) {
      std::string field = fmt::format("{}.{}", section, it.key());
      if (!it->is_array()) return fail(fmt::format("field \"{}\": must be a list of names", field));
      std::vector<std::string> names;
      for (const auto& n : *it) {
        if (!n.is_string()) return fail(fmt::format("field \"{}\": names must be strings", field));
        std::string name = n.get<std::string>();
        bool ok = std::string_view(section) == "keyboard" ? SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN
                                                          : validPadControl(name);
        if (!ok) return fail(fmt::format("field \"{}\": unknown {} \"{}\"", field,
                                         std::string_view(section) == "keyboard" ? "key" : "gamepad control", name));
        names.push_back(std::move(name));
      }
      if (!defaults().keyboard.count(it.key()) && !defaults().gamepad.count(it.key()))
        log::warn("controls \"{}\": field \"{}\": \"{}\" is not a button the game binds by default; it only "
                  "works where an on-screen button of that name is shown",
                  source, field, it.key());
      // Replaces the whole list and does not add to it: an empty array leaves the button with no
      // names in this section, and buttons not mentioned keep theirs.
      target[it.key()] = std::move(names);
    }
  }
  *this = std::move(next);
  return true;
}

bool InputBindings::applyFile(const std::string& path, std::string* error) {
  RegularFile file = readRegularFile(path);
  if (file.missing()) return true;
  if (!file.read()) {
    if (error) *error = fmt::format("controls \"{}\": cannot be read ({})", path, file.error);
    return false;
  }
  return applyJson(file.content, path, error);
}

std::vector<std::string> InputBindings::buttonsForKey(SDL_Keycode key) const {
  std::vector<std::string> out;
  // Compares key codes, not text, so different spellings that SDL resolves to one key all match. A
  // button is added once even if two of its names give that key.
  for (auto& [button, keys] : keyboard)
    for (auto& k : keys)
      if (SDL_GetKeyFromName(k.c_str()) == key) {
        out.push_back(button);
        break;
      }
  return out;
}

std::vector<std::string> InputBindings::buttonsForPad(const std::string& control) const {
  std::vector<std::string> out;
  // Control names are compared as text, so they must match exactly.
  for (auto& [button, controls] : gamepad)
    for (auto& c : controls)
      if (c == control) {
        out.push_back(button);
        break;
      }
  return out;
}

}  // namespace dv
