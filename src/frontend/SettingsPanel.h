#pragma once
// The settings panel, opened from the start screen, the garage and the pause menu: the three
// volumes (heard at once), fullscreen and the window size, whether the ghost shows, the keys
// and gamepad buttons of the driving controls, and a progress reset behind a confirmation.
//
// Rebinding waits for the next key or gamepad button pressed; Escape leaves the binding as it
// was. A key or button already used by another control is refused with a message; an accepted
// one replaces the control's list in controls.json in the data folder and works at once.
#include <array>
#include <string>
#include <vector>

#include "frontend/PlayerSettings.h"
#include "platform/core/Component.h"

namespace dv {

class Text;
class GameObject;

class SettingsPanel : public Component {
 public:
  enum Volume { kMaster = 0, kMusic = 1, kEffects = 2 };
  struct Binding {
    std::string button;  // the on-screen button's object name
    std::string label;
    Text* keys = nullptr;
  };

  // Set by the panel builder.
  GameObject* panel = nullptr;
  GameObject* confirmation = nullptr;
  std::array<Text*, 3> volumeTexts{};
  Text* fullscreenText = nullptr;
  Text* windowText = nullptr;
  Text* ghostText = nullptr;
  Text* message = nullptr;
  std::vector<Binding> bindings;

  void start() override;

  void open();
  void close();
  bool isOpen() const;
  /// One tenth up (+1) or down (-1).
  void stepVolume(Volume which, int step);
  void toggleFullscreen();
  void nextWindowSize();
  void toggleGhost();
  /// Waits for the new key (or gamepad button) of a control.
  void rebind(const std::string& button, bool gamepad);
  void askReset();
  void cancelReset();
  /// Forgets every bit of progress and goes back to the start screen, where the save file,
  /// the progress preferences and the run records are cleared.
  void confirmReset();

  /// The label of a bound button in messages.
  std::string labelOf(const std::string& button) const;

 private:
  void refresh();
  void take(const std::string& button, const std::string& name, bool gamepad);
  void say(const std::string& text);
  PlayerSettings settings_;
};

/// Clears the progress when a reset is waiting: the save file, the preferences that hold
/// progress, the run records. Called by the start screen when it starts.
void carryOutProgressReset();

}  // namespace dv
