/*
 * Slides the weapon strip towards the current entry and makes an owned entry the chosen weapon as
 * soon as it is current. lerp moves the index; scrollStrip acts on it and saves the choice that
 * start reads back.
 */
#include "frontend/WeaponCarousel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void WeaponCarousel::start() { currentWeapon = PreferenceStore::instance().getInt("lastweapon", 0); }

void WeaponCarousel::scrollStrip() {
  int count = static_cast<int>(weapons.size());
  if (currentWeapon < 0 || currentWeapon >= count || !weaponsPanel || !weaponsPanel->activeSelf()) return;
  if (panel) {
    // Covers a share of the remaining distance, about a sixth at 60 frames a second, capped at the
    // whole of it for frames of 0.1 s or longer.
    float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
    Vec2 p = panel->anchoredPosition;
    // Entry 2 sits at x = -800. The dv:: is needed because the member lerp hides the free
    // function.
    panel->anchoredPosition = {dv::lerp(p.x, -400.0f * currentWeapon, t), p.y};
  }
  std::string name = "weapon" + std::to_string(currentWeapon);
  GameObject* entry = findObject(name);
  GameObject* button = entry ? entry->findChild("Button") : nullptr;
  auto& prefs = PreferenceStore::instance();
  if (prefs.getInt(name, 0) != 0) {
    if (button) button->setActive(false);
    prefs.setString("weapon", name);
    prefs.setInt("lastweapon", currentWeapon);
  }
}

void WeaponCarousel::lerp(int direction) {
  int count = static_cast<int>(weapons.size());
  int i = currentWeapon;
  if (i >= 0 && i < count) {
    currentWeapon = i + direction;
    log::info("notlarger");
  } else if (i <= -1 && direction >= 1) {
    currentWeapon = 1;
  } else if (i >= count && i >= 2 && direction <= -1) {
    currentWeapon = 0;
    log::info("larger");
  }
}

}  // namespace dv
