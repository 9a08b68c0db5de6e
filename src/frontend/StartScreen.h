#pragma once
// The start screen: starts the menu music, leads into the garage with a loading display and
// offers the cloud save and load of the store's game service.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Image;
class Slider;
class Text;

class StartScreen : public Component {
 public:
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  /// "Signed in as " + the store account's name, empty while nobody is signed in.
  Text* playerName = nullptr;
  /// The signed-in account's picture beside its name, hidden while there is none.
  Image* playerPicture = nullptr;
  /// The cloud save and load buttons with their labels: shown only in a build with a store.
  std::vector<GameObject*> cloudControls;

  void start() override;
  void update() override;

  /// The account name as shown: plain text, at most `cap` letters ("..." after a cut).
  static std::string shownName(const std::string& name, size_t cap);

  void startGame();
  void saveGame();
  void loadGame();
  void loadLevel(const std::string& sceneName);
};

}  // namespace dv
