#pragma once
// The player's settings: the volume of everything, of the music and of the effects, a window
// or fullscreen, the window's size and whether the best run's ghost shows. They live in the
// preference store and take effect at once; the program applies them again at every start.
#include <array>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace dv {

struct PlayerSettings {
  /// Volumes in tenths, 0 to 10.
  int masterVolume = 10;
  int musicVolume = 10;
  int effectsVolume = 10;
  bool fullscreen = false;
  /// Index into kWindowSizes.
  int windowSize = 0;
  bool showGhost = true;

  static constexpr std::array<std::pair<int, int>, 4> kWindowSizes{{{1280, 720}, {1600, 900}, {1920, 1080}, {1024, 576}}};

  /// The settings kept in the preference store (defaults for what is missing or out of range).
  static PlayerSettings load();
  void save() const;
  /// Sets the mixer's volumes and, with a window, fullscreen and (in a window) its size.
  void apply(bool windowSizeToo = true) const;
  /// The window size as "WIDTHxHEIGHT".
  std::string windowSizeText() const;
  /// What is in force: the mixer's volumes, the window's state and size, the ghost.
  static nlohmann::json report();
};

}  // namespace dv
