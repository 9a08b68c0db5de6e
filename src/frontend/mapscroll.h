#pragma once
// The map's page strip: three illustrated pages side by side, slid to the page on show.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class mapscroll : public Component {
 public:
  std::vector<GameObject*> maps;
  int currentmap = 0;
  RectTransform* panel = nullptr;
  float scrolldistance = 1920;

  void update() override { nextmap(); }

  void nextmap();
  void lerpright();
  void lerpleft();
};

}  // namespace dv
