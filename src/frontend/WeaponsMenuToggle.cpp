#include "frontend/WeaponsMenuToggle.h"

#include "platform/core/GameObject.h"

namespace dv {

void WeaponsMenuToggle::openMenu() {
  if (weaponsMenu) weaponsMenu->setActive(!opened);
  opened = !opened;
}

}  // namespace dv
