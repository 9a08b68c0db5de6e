#pragma once
// Which keys and gamepad controls press which on-screen buttons. The defaults are the game's
// (set once at start with setDefaults); controls.json in the data folder can replace the list of any button:
//   {"keyboard": {"gas": ["Right", "D"], ...}, "gamepad": {"gas": ["righttrigger", "a"], ...}}
// Keys use SDL's key names ("Left Shift", "Space", "Escape"); gamepad controls use SDL's
// button names ("a", "start", "rightshoulder", "dpup") and the axes "lefttrigger",
// "righttrigger", "leftx-", "leftx+", "lefty-", "lefty+", "rightx-", ... (a stick pushed
// past half way counts as held).
#include <SDL.h>
#include <map>
#include <string>
#include <vector>

namespace dv {

struct InputBindings {
  /// Button object name -> key names / gamepad control names, in binding order.
  std::map<std::string, std::vector<std::string>> keyboard;
  std::map<std::string, std::vector<std::string>> gamepad;
  /// What Enter (and the gamepad's A) presses when nothing has the focus: the first of these
  /// buttons that is shown and not under a panel, the main button of the screen on show.
  std::vector<std::string> mainButtons;
  /// A key whose button is hidden presses this one instead (the pause key resumes).
  std::map<std::string, std::string> fallbacks;

  /// The bindings a new input system starts from, as the game set them (empty before).
  static const InputBindings& defaults();
  static void setDefaults(InputBindings bindings);

  /// Replaces the lists named in a controls.json text. On a problem nothing is changed and
  /// the message names the source and the field.
  bool applyJson(const std::string& text, const std::string& source, std::string* error);
  /// Reads the file if it exists (a missing file is no error).
  bool applyFile(const std::string& path, std::string* error);

  /// The buttons a key presses, in binding order.
  std::vector<std::string> buttonsForKey(SDL_Keycode key) const;
  /// The buttons a gamepad control ("a", "righttrigger", "leftx-") presses.
  std::vector<std::string> buttonsForPad(const std::string& control) const;

  /// Whether a gamepad control name is one we can read.
  static bool validPadControl(const std::string& control);
};

}  // namespace dv
