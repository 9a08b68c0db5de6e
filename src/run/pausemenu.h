#pragma once
// The level's menu panel in four roles: pause, and the three failure menus the car opens
// (flipped, too slow, out of fuel). Each role stops the game, swaps the visible buttons and
// sets the title; resume() brings the run back; the other buttons leave the level through
// an asynchronous load with a progress bar.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dv {

class GameObject;
class Slider;
class Text;
class carcontroller;

class pausemenu : public Component {
 public:
  GameObject* pausemenuui = nullptr;
  GameObject* pausebutton = nullptr;
  GameObject* adbutton = nullptr;
  GameObject* resumebutton = nullptr;
  GameObject* gas = nullptr;
  GameObject* rotateright = nullptr;
  GameObject* rotatleft = nullptr;
  GameObject* loadingscreen = nullptr;
  carcontroller* playerscript = nullptr;
  Slider* slider = nullptr;
  Text* progresstext = nullptr;
  Text* txt = nullptr;
  static bool ispaused;
  int adPerClickCount = 3;

  void start() override;

  void pause();
  void resume();
  void menu();
  void restart();
  void exit();
  void showad();
  void LoadLevel(const std::string& scenename);
  void deadmenu();
  void toslowmenu();
  void feulmenu();

  /// Loads a scene asynchronously with the loading overlay, progress bar and text.
  Routine loadasync(std::string scene);
  /// The loading text for a load progress: "Loading " + percent + " %".
  static std::string loadingText(float progress);

 private:
  /// Opens the panel in one role; role is reported as a "menu" event.
  void open(const char* role, const char* title, bool failure);
  const char* openRole_ = nullptr;
};

}  // namespace dv
