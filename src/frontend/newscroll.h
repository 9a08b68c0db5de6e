#pragma once
// The garage's car carousel: a strip of car entries ("car" + index, each with a buy button
// child "Button") that slides to the car on show. An owned car on show becomes the car of the
// next run and the carousel's starting point next time.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;
class ShopControlScript;

class newscroll : public Component {
 public:
  std::vector<GameObject*> cars;
  int currentcar = 0;
  GameObject* carspanel = nullptr;
  RectTransform* panel = nullptr;
  float scrolldistance = 1920;
  int iscarsold = 0;
  std::string carname;
  ShopControlScript* shopControlScript = nullptr;

  void start() override;
  void update() override { nextcar(); }

  void nextcar();
  void lerpright();
  void lerpleft();
};

}  // namespace dv
