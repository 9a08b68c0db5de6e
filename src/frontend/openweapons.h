#pragma once
// Opens and closes the garage's gun viewer.
#include "platform/core/Component.h"

namespace dv {

class GameObject;

class openweapons : public Component {
 public:
  GameObject* weaponsmenu = nullptr;
  bool opened = false;

  void openmenu();
};

}  // namespace dv
