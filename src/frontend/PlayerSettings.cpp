/*
 * Moves the player's choices between the preference store, the mixer and the window. Loading
 * repairs bad values, saving writes the fields as they stand, and applying pushes them to the
 * mixer first and then to the window if there is one. The report reads back what the mixer and
 * window really hold and falls back on the stored choices for the rest.
 */
#include "frontend/PlayerSettings.h"

#include <SDL.h>

#include <algorithm>

#include "frontend/FrontendKeys.h"
#include "platform/audio/Mixer.h"
#include "platform/render/Graphics.h"
#include "platform/storage/PreferenceStore.h"

namespace dv {

namespace {
// Adds a half before the cast cuts off the fraction, so a volume that a float holds as slightly
// under 0.7 still gives 7, not 6.
int tenths(float v) { return static_cast<int>(v * 10 + 0.5f); }
}  // namespace

PlayerSettings PlayerSettings::load() {
  auto& prefs = PreferenceStore::instance();
  // A missing volume counts as 10, a stored 37 becomes 10 and a stored -3 becomes 0.
  auto volume = [&prefs](const char* key) { return std::clamp(prefs.getInt(key, 10), 0, 10); };
  PlayerSettings s;
  s.masterVolume = volume(keys::settings::kMasterVolume);
  s.musicVolume = volume(keys::settings::kMusicVolume);
  s.effectsVolume = volume(keys::settings::kEffectsVolume);
  s.fullscreen = prefs.getInt(keys::settings::kFullscreen, 0) != 0;
  int size = prefs.getInt(keys::settings::kWindowSize, 0);
  // windowSizeText and apply index kWindowSizes without a check, so a stored index outside the
  // table must become 0 here.
  s.windowSize = size >= 0 && size < static_cast<int>(kWindowSizes.size()) ? size : 0;
  s.showGhost = prefs.getInt(keys::settings::kShowGhost, 1) != 0;
  return s;
}

void PlayerSettings::save() const {
  auto& prefs = PreferenceStore::instance();
  prefs.setInt(keys::settings::kMasterVolume, masterVolume);
  prefs.setInt(keys::settings::kMusicVolume, musicVolume);
  prefs.setInt(keys::settings::kEffectsVolume, effectsVolume);
  prefs.setInt(keys::settings::kFullscreen, fullscreen ? 1 : 0);
  prefs.setInt(keys::settings::kWindowSize, windowSize);
  prefs.setInt(keys::settings::kShowGhost, showGhost ? 1 : 0);
}

std::string PlayerSettings::windowSizeText() const {
  auto [w, h] = kWindowSizes[static_cast<size_t>(windowSize)];
  return std::to_string(w) + "x" + std::to_string(h);
}

void PlayerSettings::apply(bool windowSizeToo) const {
  Mixer& m = Mixer::get();
  m.setPlayerVolume(static_cast<float>(masterVolume) / 10);
  m.setChannelVolume(Mixer::Channel::Music, static_cast<float>(musicVolume) / 10);
  m.setChannelVolume(Mixer::Channel::Effects, static_cast<float>(effectsVolume) / 10);
  Graphics* g = Graphics::current();
  // The volumes are already set by now; without a window nothing more can be applied.
  if (!g || g->headless()) return;
  // The call switches to the other state, so it may run only when the two differ.
  if (g->fullscreen() != fullscreen) g->toggleFullscreen();
  if (windowSizeToo && !fullscreen) {
    auto [w, h] = kWindowSizes[static_cast<size_t>(windowSize)];
    SDL_SetWindowSize(g->window(), w, h);
  }
}

nlohmann::json PlayerSettings::report() {
  Mixer& m = Mixer::get();
  PlayerSettings kept = load();
  nlohmann::json out = {{keys::settings::kMasterVolume, tenths(m.playerVolume())},
                        {keys::settings::kMusicVolume, tenths(m.channelVolume(Mixer::Channel::Music))},
                        {keys::settings::kEffectsVolume, tenths(m.channelVolume(Mixer::Channel::Effects))},
                        {keys::settings::kShowGhost, kept.showGhost},
                        {keys::settings::kWindowSize, kept.windowSizeText()}};
  if (Graphics* g = Graphics::current(); g && !g->headless()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(g->window(), &w, &h);
    out[keys::settings::kFullscreen] = g->fullscreen();
    out[keys::settings::kReportWindow] = std::to_string(w) + "x" + std::to_string(h);
  } else {
    out[keys::settings::kFullscreen] = kept.fullscreen;
  }
  return out;
}

}  // namespace dv
