#pragma once
// A strip of level cards on the map, 1000 units per card; its position is kept in the
// preferences from one visit to the next.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class LevelsScroll : public Component {
 public:
  std::vector<GameObject*> Levels;
  int CurrentLevel = 0;
  RectTransform* panel = nullptr;

  void start() override;
  void update() override { nextlevel(); }

  void nextlevel();
  void lerp(int direction);
};

}  // namespace dv
