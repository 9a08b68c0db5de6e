#pragma once
// The map scene: draws the path up to the day's level, unlocks the pages the day has
// reached and leads back to the garage.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "world/Levels.h"

namespace dv {

class Carousel;
class GameObject;
class Slider;
class Text;

class MapController : public Component {
 public:
  /// The path's dashes in path order, `dashCount` from each level to the next.
  std::vector<GameObject*> dashes;
  /// Levels on the map.
  int levelCount = levels::kCount;
  /// Dashes from one level to the next.
  int dashCount = 4;
  /// The strip of map pages.
  Carousel* mapCarousel = nullptr;
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  std::array<GameObject*, 3> pageLocks{};
  std::array<bool, 3> isUnlocked{};

  /// Checks the wiring before the level count uses it.
  void awake() override;
  /// Scene start-up: the music check.
  void start() override;

  /// Shows the path up to the day's level: the dashes of `finished` levels.
  void unlock(int finished);
  /// Unlocks the pages the day has reached and turns the page strip to the last of them.
  void unlockMaps(int day);
  /// The map's start button (object "start"): back to the garage through the loader.
  void startGame();
  void loadLevel(const std::string& sceneName);
};

}  // namespace dv
