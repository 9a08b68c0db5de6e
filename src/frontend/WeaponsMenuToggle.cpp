/*
 * Flips the weapons menu between shown and hidden; `opened` holds the state the last call set.
 */
#include "frontend/WeaponsMenuToggle.h"

#include "frontend/Wiring.h"
#include "platform/core/GameObject.h"

namespace dv {

void WeaponsMenuToggle::start() { checkWiring(*this, "WeaponsMenuToggle", {{"weaponsMenu", weaponsMenu}}); }

void WeaponsMenuToggle::openMenu() {
  weaponsMenu->setActive(!opened);
  opened = !opened;
}

}  // namespace dv
