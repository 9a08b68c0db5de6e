#pragma once
// The garage's weapon strip: slides to the weapon on show and remembers the last owned one
// in the preferences.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class newweaponscroll : public Component {
 public:
  std::vector<GameObject*> weapons;
  int currentweapon = 0;
  RectTransform* panel = nullptr;
  GameObject* weaponspanel = nullptr;

  void start() override;
  void update() override { nextcar(); }

  void nextcar();
  void lerp(int direction);
};

}  // namespace dv
