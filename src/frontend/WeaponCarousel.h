#pragma once
// The garage's weapon strip: slides to the weapon on show and remembers the last owned one
// in the preferences.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class RectTransform;

class WeaponCarousel : public Component {
 public:
  std::vector<GameObject*> weapons;
  int currentWeapon = 0;
  RectTransform* panel = nullptr;
  GameObject* weaponsPanel = nullptr;

  void start() override;
  void update() override { scrollStrip(); }

  void scrollStrip();
  void lerp(int direction);
};

}  // namespace dv
