#pragma once
// The start screen: starts the menu music, leads into the garage with a loading display and
// offers the cloud save and load of the store's game service.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Slider;
class Text;

class StartScreen : public Component {
 public:
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;

  void start() override;

  void startGame();
  void saveGame();
  void loadGame();
  void loadLevel(const std::string& sceneName);
};

}  // namespace dv
