#pragma once
// The map scene: draws the path up to the day's level, unlocks the pages the day has
// reached and leads back to the garage.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Slider;
class Text;
class mapscroll;

class MapController : public Component {
 public:
  std::vector<GameObject*> dash;
  int numberoflevels = 45;
  int NuOfDash = 4;
  ::dv::mapscroll* mapscroll = nullptr;
  GameObject* loadingscreen = nullptr;
  Slider* slider = nullptr;
  Text* progresstext = nullptr;
  std::array<GameObject*, 3> lvllock{};
  std::array<bool, 3> isunloacked{};

  /// Scene start-up: the music check.
  void start() override;

  void unlock(int finished);
  void unlockmaps(int finishedlvls);
  /// The map's start button (object "start"): back to the garage through the loader.
  void startgame();
  void LoadLevel(const std::string& scenename);
};

}  // namespace dv
