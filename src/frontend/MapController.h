#pragma once
// The map scene: draws the path up to the day's level, unlocks the pages the day has
// reached and leads back to the garage.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "world/Levels.h"

namespace dv {

class GameObject;
class Slider;
class Text;
class MapCarousel;

class MapController : public Component {
 public:
  std::vector<GameObject*> dash;
  int levelCount = levels::kCount;
  int dashCount = 4;
  MapCarousel* mapCarousel = nullptr;
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  std::array<GameObject*, 3> pageLocks{};
  std::array<bool, 3> isUnlocked{};

  /// Scene start-up: the music check.
  void start() override;

  void unlock(int finished);
  void unlockMaps(int finishedLevels);
  /// The map's start button (object "start"): back to the garage through the loader.
  void startGame();
  void loadLevel(const std::string& sceneName);
};

}  // namespace dv
