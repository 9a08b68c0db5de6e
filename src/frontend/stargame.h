#pragma once
// The start screen: starts the menu music, leads into the garage with a loading display and
// offers the cloud save and load of the store's game service.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Slider;
class Text;

class stargame : public Component {
 public:
  GameObject* loadingscreen = nullptr;
  Slider* slider = nullptr;
  Text* progresstext = nullptr;

  void start() override;

  void startgame();
  void savegame();
  void loadgame();
  void LoadLevel(const std::string& scenename);
};

}  // namespace dv
