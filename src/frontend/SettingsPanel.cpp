/*
 * Runs the settings page: each change goes into settings_, is saved, is applied where the mixer or
 * window is concerned, and is then drawn again from settings_. Rebinding takes two steps, since
 * rebind only arms the input system's capture and take does the work when a key or button arrives.
 * Resetting progress is split too: confirming leaves a flag in the preferences and loads the start
 * screen, and carryOutProgressReset does the clearing when it finds that flag.
 */
#include "frontend/SettingsPanel.h"

#include <SDL.h>

#include <filesystem>

#include "frontend/FrontendKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Report.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"
#include "run/ReplayDirector.h"

namespace dv {

namespace {

bool sameControl(const std::string& a, const std::string& b, bool gamepad) {
  if (gamepad) return a == b;
  // Keyboard names are compared as SDL key codes, so "a" and "A" are the same key; gamepad names
  // must match exactly.
  return SDL_GetKeyFromName(a.c_str()) == SDL_GetKeyFromName(b.c_str());
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : texts::kListSeparator) + n;
  return out;
}

}  // namespace

void SettingsPanel::start() {
  // The volume texts and the bindings' key texts are not required here, because refresh tests each
  // of them before use.
  if (!panel || !confirmation || !message || !fullscreenText || !windowText || !ghostText) {
    log::error("{}: the settings panel is missing its parts", gameObject().name);
    setEnabled(false);
    return;
  }
  settings_ = PlayerSettings::load();
  panel->setActive(false);
  confirmation->setActive(false);
}

bool SettingsPanel::isOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::open() {
  // Read again on each opening, so the page starts from what the store holds now.
  settings_ = PlayerSettings::load();
  panel->setActive(true);
  confirmation->setActive(false);
  say("");
  refresh();
}

void SettingsPanel::close() {
  // Drops a capture still waiting from rebind, so the next key pressed after closing is not taken
  // as a binding.
  if (auto* input = InputSystem::current()) input->captureNext(nullptr);
  panel->setActive(false);
}

void SettingsPanel::say(const std::string& text) { message->setText(text); }

void SettingsPanel::refresh() {
  const int volumes[3] = {settings_.masterVolume, settings_.musicVolume, settings_.effectsVolume};
  for (size_t i = 0; i < 3; ++i)
    if (volumeTexts[i]) volumeTexts[i]->setText(std::to_string(volumes[i] * 10) + texts::kPercent);
  fullscreenText->setText(settings_.fullscreen ? texts::kOn : texts::kOff);
  windowText->setText(settings_.windowSizeText());
  ghostText->setText(settings_.showGhost ? texts::kOn : texts::kOff);
  auto* input = InputSystem::current();
  for (auto& b : bindings) {
    if (!b.keys || !input) continue;
    const auto& kb = input->bindings().keyboard;
    const auto& pad = input->bindings().gamepad;
    auto k = kb.find(b.button);
    auto p = pad.find(b.button);
    // A control with no entry gives an empty text, and the gamepad part brings its separator only
    // when it has names to show.
    std::string keys = k != kb.end() ? joined(k->second) : "";
    std::string pads = p != pad.end() ? joined(p->second) : "";
    b.keys->setText(keys + (pads.empty() ? "" : texts::kKeysAndPad + pads));
  }
}

void SettingsPanel::stepVolume(Volume which, int step) {
  int* v = which == kMaster ? &settings_.masterVolume : which == kMusic ? &settings_.musicVolume : &settings_.effectsVolume;
  *v = std::clamp(*v + step, 0, 10);
  settings_.save();
  // False leaves the window's size alone, so a volume step does not undo a size the player dragged
  // it to.
  settings_.apply(false);
  refresh();
}

void SettingsPanel::toggleFullscreen() {
  settings_.fullscreen = !settings_.fullscreen;
  settings_.save();
  // Leaving fullscreen also sets the chosen window size, since apply does so by default.
  settings_.apply();
  refresh();
}

void SettingsPanel::nextWindowSize() {
  // Wraps round after the last of the four sizes: index 3 goes to (3 + 1) % 4 = 0. In fullscreen
  // the new size is only stored, because apply resizes nothing but a plain window.
  settings_.windowSize = (settings_.windowSize + 1) % static_cast<int>(PlayerSettings::kWindowSizes.size());
  settings_.save();
  settings_.apply();
  refresh();
}

void SettingsPanel::toggleGhost() {
  settings_.showGhost = !settings_.showGhost;
  // No apply follows, as it deals only with volumes and the window.
  settings_.save();
  refresh();
}

std::string SettingsPanel::labelOf(const std::string& button) const {
  for (const auto& b : bindings)
    if (b.button == button) return b.label;
  return button;
}

// The gamepad argument only chooses the wording of the prompt; the kind that is bound is the one
// the capture reports.
void SettingsPanel::rebind(const std::string& button, bool gamepad) {
  auto* input = InputSystem::current();
  if (!input) return;
  say((gamepad ? texts::kPressPadFor : texts::kPressKeyFor) + labelOf(button));
  // Whichever comes first, a key or a gamepad button, becomes the binding of its kind.
  input->captureNext([this, button](const std::string& name, bool pad) { take(button, name, pad); });
}

void SettingsPanel::take(const std::string& button, const std::string& name, bool gamepad) {
  auto* input = InputSystem::current();
  // The capture answers later, so the panel may have been closed or the input system may have gone
  // since rebind.
  if (!input || !isOpen()) return;
  // Escape from the keyboard cancels, and so can never be bound through this page.
  if (!gamepad && sameControl(name, "Escape", false)) {
    say(texts::kRebindCancelled);
    return;
  }
  // Works on a copy, so the bindings in use stay as they are on every early return below.
  InputBindings b = input->bindings();
  auto& table = gamepad ? b.gamepad : b.keyboard;
  for (const auto& [other, names] : table) {
    // The control's own names are passed over, so pressing the key it already has is accepted. A
    // name held by another control of the same kind is refused.
    if (other == button) continue;
    for (const auto& n : names)
      if (sameControl(n, name, gamepad)) {
        say(name + texts::kAlreadyUsedFor + labelOf(other));
        report::event(keys::events::kRebindRefused,
                      {{keys::events::kButton, button}, {keys::events::kName, name}, {keys::events::kUsedBy, other}});
        return;
      }
  }
  // controls.json keeps whatever else it holds; this control's list becomes the new one.
  std::string path = storage::dataPath(keys::settings::kControlsFile);
  nlohmann::json doc = nlohmann::json::object();
  if (RegularFile f = readRegularFile(path); f.read()) {
    // With exceptions switched off, unreadable text yields a value that is not an object, and the
    // file is then rebuilt from an empty one.
    nlohmann::json old = nlohmann::json::parse(f.content, nullptr, false);
    if (old.is_object()) doc = std::move(old);
  }
  const char* section = gamepad ? keys::settings::kGamepad : keys::settings::kKeyboard;
  // Looking up a missing section creates it as null, so this covers both an absent section and one
  // of the wrong type.
  if (!doc[section].is_object()) doc[section] = nlohmann::json::object();
  doc[section][button] = nlohmann::json::array({name});
  std::string error;
  // The file is written before the live bindings change, so a failed write leaves the old control
  // working and the two in agreement.
  if (!storage::writeAtomically(path, doc.dump(2) + "\n", &error)) {
    say(texts::kNotSaved + error);
    return;
  }
  // The table refers into b, so it has to be changed before b is moved away. The single name
  // replaces the control's whole list of that kind; its list for the other kind is kept.
  table[button] = {name};
  input->setBindings(std::move(b));
  say(labelOf(button) + texts::kNowBoundTo + name);
  report::event(keys::events::kRebind,
                {{keys::events::kButton, button}, {keys::events::kName, name}, {keys::events::kGamepad, gamepad}});
  refresh();
}

void SettingsPanel::askReset() { confirmation->setActive(true); }

void SettingsPanel::cancelReset() { confirmation->setActive(false); }

void SettingsPanel::confirmReset() {
  // The scene's own views of the save file are written when it ends, so the clearing waits
  // for the start screen.
  PreferenceStore::instance().setInt(keys::settings::kResetProgress, 1);
  confirmation->setActive(false);
  Engine::get().scenes().loadScene(keys::scenes::kStart);
}

// Does nothing unless confirmReset left its flag. The flag is removed after all the clearing, so
// it is not dropped ahead of the work it asks for.
void carryOutProgressReset() {
  auto& prefs = PreferenceStore::instance();
  if (prefs.getInt(keys::settings::kResetProgress, 0) == 0) return;
  SaveFile save(keys::save::kFile);
  std::vector<std::string> all;
  // The keys are copied out first, because removing entries while looping over them would upset
  // the loop. The preferences below are handled the same way.
  for (const auto& [key, entry] : save.entries()) all.push_back(key);
  for (const auto& key : all) save.remove(key);
  save.sync();
  // Progress kept among the preferences: guns owned and chosen, the map's card.
  std::vector<std::string> progress;
  // Keys are picked one by one since the same store also holds the player's settings, which a
  // reset must keep. The rfind from position 0 tests for a prefix.
  for (const auto& [key, entry] : prefs.entries())
    if (key.rfind(keys::prefs::kWeaponPrefix, 0) == 0 || key == keys::prefs::kLastWeapon ||
        key == keys::prefs::kLastLevel || key == keys::prefs::kLevelNumber)
      progress.push_back(key);
  for (const auto& key : progress) prefs.deleteKey(key);
  std::error_code ec;
  // Given an error code, a folder that cannot be removed does not throw, and the reset carries on.
  std::filesystem::remove_all(storage::dataPath(keys::kReplayFolder), ec);
  if (auto* director = ReplayDirector::current()) director->forgetBest();
  prefs.deleteKey(keys::settings::kResetProgress);
  // Writes the removals out now, including that of the flag, so the next start does not clear the
  // progress again.
  prefs.flushIfDirty();
  report::event(keys::events::kProgressReset);
  log::info("progress reset: the save file, the progress preferences and the run records are cleared");
}

}  // namespace dv
