#pragma once
// Opens and closes the garage's gun viewer.
#include "platform/core/Component.h"

namespace dv {

class GameObject;

class WeaponsMenuToggle : public Component {
 public:
  GameObject* weaponsMenu = nullptr;
  bool opened = false;

  void start() override;
  /// Opens the gun viewer, or closes it when open.
  void openMenu();
};

}  // namespace dv
