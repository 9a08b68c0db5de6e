#pragma once
// A strip of level cards on the map, 1000 units per card; its position is kept in the
// preferences from one visit to the next.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class LevelCarousel : public Component {
 public:
  std::vector<GameObject*> levels;
  int currentLevelIndex = 0;
  RectTransform* panel = nullptr;

  void start() override;
  void update() override { nextLevel(); }

  void nextLevel();
  void lerp(int direction);
};

}  // namespace dv
