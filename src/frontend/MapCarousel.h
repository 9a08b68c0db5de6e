#pragma once
// The map's page strip: three illustrated pages side by side, slid to the page on show.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class MapCarousel : public Component {
 public:
  std::vector<GameObject*> maps;
  int currentMap = 0;
  RectTransform* panel = nullptr;
  float scrollDistance = 1920;

  void update() override { scrollMap(); }

  void scrollMap();
  void lerpRight();
  void lerpLeft();
};

}  // namespace dv
