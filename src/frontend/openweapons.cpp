/*
 * Toggles the weapons menu; `opened` flips even without a menu set.
 */
#include "frontend/openweapons.h"

#include "platform/core/GameObject.h"

namespace dv {

void openweapons::openmenu() {
  if (weaponsmenu) weaponsmenu->setActive(!opened);
  opened = !opened;
}

}  // namespace dv
