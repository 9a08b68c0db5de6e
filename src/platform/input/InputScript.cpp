/*
 * Reads a JSON list of timed input entries and fires each one once when its time comes. parse()
 * checks the entries and gives a script or an error naming the entry; the player then keeps a
 * fired flag per entry and, on each update, collects what is due, sorts it by time and fires it.
 * Driving button names are translated while parsing, so setDrivingButtons must come before it.
 */
#include "platform/input/InputScript.h"

#include <SDL.h>

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/RegularFile.h"
#include "platform/core/Report.h"
#include "platform/ui/Button.h"

namespace dv {

namespace {
std::vector<InputScript::DrivingButton>& drivingButtons() {
  static std::vector<InputScript::DrivingButton> buttons;
  return buttons;
}

std::string buttonList() {
  std::string out;
  for (const auto& b : drivingButtons()) out += (out.empty() ? "" : ", ") + b.script;
  return out;
}

// Every script finger that holds a driving button has its own source.
uint64_t scriptSource(std::string_view object) {
  // The position in the list serves as the finger's number, so two driving buttons can be held
  // together and released apart. Objects outside the list share the number 0xffff.
  const auto& buttons = drivingButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (object == buttons[i].object) return holds::source(holds::kScript, i);
  return holds::source(holds::kScript, 0xffff);
}
}  // namespace

void InputScript::setDrivingButtons(std::vector<DrivingButton> buttons) { drivingButtons() = std::move(buttons); }

// The pointer is into the stored list and stays good until setDrivingButtons replaces it; null
// means an unknown name.
const char* InputScript::buttonObject(std::string_view name) {
  for (const auto& b : drivingButtons())
    if (name == b.script) return b.object.c_str();
  return nullptr;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
  RegularFile file = readRegularFile(path);
  if (!file.read()) {
    if (error) *error = fmt::format("input script \"{}\": cannot be read ({})", path, file.error);
    return std::nullopt;
  }
  return parse(file.content, path, error);
}

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& source, std::string* error) {
  auto fail = [&](std::string msg) -> std::optional<InputScript> {
    if (error) *error = fmt::format("input script \"{}\": {}", source, msg);
    return std::nullopt;
  };
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_array()) return fail("must be a JSON array of entries");
  InputScript script;
  script.source_ = source;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    auto bad = [&](std::string_view field, std::string_view why) {
      return fail(fmt::format("entry {}: field \"{}\": {}", i, field, why));
    };
    if (!e.is_object()) return fail(fmt::format("entry {}: must be an object", i));
    if (!e.contains("t")) return bad("t", "missing");
    if (!e["t"].is_number()) return bad("t", "must be a number of seconds");
    Entry entry;
    entry.t = e["t"].get<double>();
    if (entry.t < 0) return bad("t", "must not be negative");
    // Counted over both loops, as an entry must have exactly one verb; a second would overwrite
    // the first, so the check after the loops refuses the entry.
    int verbs = 0;
    for (const char* verb : {"press", "release", "click"}) {
      if (!e.contains(verb)) continue;
      ++verbs;
      const auto& v = e[verb];
      if (!v.is_string() || v.get<std::string>().empty()) return bad(verb, "must be a button name");
      std::string name = v.get<std::string>();
      // A click names the object itself and is not looked up here, so a wrong name shows only when
      // the entry fires. Press and release take a script name and store the object's name.
      if (std::string_view(verb) == "click") {
        entry.verb = Verb::Click;
        entry.button = name;
      } else {
        const char* object = buttonObject(name);
        if (!object) return bad(verb, fmt::format("unknown button \"{}\" (one of {})", name, buttonList()));
        entry.verb = std::string_view(verb) == "press" ? Verb::Press : Verb::Release;
        entry.button = object;
      }
    }
    for (const char* verb : {"key", "pad"}) {
      if (!e.contains(verb)) continue;
      ++verbs;
      const auto& v = e[verb];
      bool key = std::string_view(verb) == "key";
      if (!v.is_string()) return bad(verb, key ? "must be a key name" : "must be a gamepad button name");
      std::string name = v.get<std::string>();
      if (key && SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN)
        return bad(verb, fmt::format("unknown key \"{}\"", name));
      if (!key && SDL_GameControllerGetButtonFromString(name.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
        return bad(verb, fmt::format("unknown gamepad button \"{}\"", name));
      entry.verb = key ? Verb::Key : Verb::Pad;
      entry.button = name;
    }
    if (verbs == 0)
      return fail(fmt::format("entry {}: needs one of \"press\", \"release\", \"click\", \"key\" or \"pad\"", i));
    if (verbs > 1) return fail(fmt::format("entry {}: has more than one of \"press\", \"release\", \"click\", \"key\" and \"pad\"", i));
    if (e.contains("after")) {
      if (!e["after"].is_string() || e["after"].get<std::string>().empty()) return bad("after", "must be an event name");
      entry.after = e["after"].get<std::string>();
    }
    script.entries_.push_back(std::move(entry));
  }
  return script;
}

// Keeps the pointer without owning it, so the script must outlive its use here. Setting one, even
// the same again, starts over with nothing fired and no error.
void InputScriptPlayer::setScript(const InputScript* script) {
  script_ = script;
  fired_.assign(script ? script->entries().size() : 0, false);
  error_.clear();
}

size_t InputScriptPlayer::pending() const { return static_cast<size_t>(std::count(fired_.begin(), fired_.end(), false)); }

void InputScriptPlayer::update(double now, bool started) {
  if (!script_ || failed() || !started) return;
  const auto& entries = script_->entries();
  // Collected before anything fires, so an event reported by one of these entries can start others
  // only in a later update.
  std::vector<std::pair<double, size_t>> due;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (fired_[i]) continue;
    // With "after", t counts from that event and not from 0: an event at 4.0 with t 1.5 makes the
    // entry due at 5.5.
    double base = 0;
    if (!entries[i].after.empty()) {
      auto at = report::firstMatch(entries[i].after);
      if (!at) continue;  // its event has not happened yet
      base = *at;
    }
    double when = base + entries[i].t;
    // The margin absorbs rounding in summed times: ten steps of 0.1 add up to 0.9999999999999999,
    // which still fires an entry at 1.
    if (now + 1e-9 >= when) due.emplace_back(when, i);
  }
  // Entries due in one update fire by time, and the stable sort keeps list order for equal times:
  // times 2, 1, 1 fire as entries 1, 2, 0.
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [when, i] : due) {
    fire(i);
    // The error stays until setScript, so no later entry fires.
    if (failed()) return;
  }
}

void InputScriptPlayer::fire(size_t i) {
  // Set before the action, so an entry whose button is hidden is used up and not tried again.
  fired_[i] = true;
  const auto& e = script_->entries()[i];
  switch (e.verb) {
    case InputScript::Verb::Press:
      // Like a finger: only a shown button can be pressed, and it stays down.
      if (Button* b = findActiveButton(e.button)) holds::press(scriptSource(e.button), *b);
      break;
    case InputScript::Verb::Release:
      if (!holds::release(scriptSource(e.button), true))
        if (Button* b = findAnyButton(e.button)) b->release(false);  // restores its look
      break;
    case InputScript::Verb::Key:
    case InputScript::Verb::Pad:
      if (sink_) sink_(e.verb, e.button);
      break;
    // A button that exists but is not active only logs an event and the script goes on; a name
    // that no button has is an error and stops it.
    case InputScript::Verb::Click:
      if (Button* b = findActiveButton(e.button)) {
        b->click();
      } else if (buttonExists(e.button)) {
        report::event("click_ignored", {{"name", e.button}});
      } else {
        error_ = fmt::format("input script \"{}\": entry {}: field \"click\": no button named \"{}\"",
                             script_->source(), i, e.button);
      }
      break;
  }
}

}  // namespace dv
