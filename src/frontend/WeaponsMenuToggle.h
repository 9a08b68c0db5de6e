#pragma once
// Opens and closes the garage's gun viewer.
#include "platform/core/Component.h"

namespace dv {

class GameObject;

class WeaponsMenuToggle : public Component {
 public:
  GameObject* weaponsMenu = nullptr;
  bool opened = false;

  void openMenu();
};

}  // namespace dv
