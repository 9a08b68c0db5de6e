/*
 * Eases the panel toward the current card on every frame and stores that card in the preferences
 * as it goes, while lerp only changes the index.
 */
#include "frontend/LevelsScroll.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void LevelsScroll::start() { CurrentLevel = PreferenceStore::instance().getInt("lastlevel", 0); }

void LevelsScroll::nextlevel() {
  // With the index outside the cards, the panel stays put and the preferences keep the last valid
  // card.
  if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(Levels.size())) return;
  if (panel) {
    float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
    Vec2 p = panel->anchoredPosition;
    // The dv:: is needed because the member lerp(int) hides the maths function of that name.
    panel->anchoredPosition = {dv::lerp(p.x, -1000.0f * CurrentLevel, t), p.y};
  }
  auto& prefs = PreferenceStore::instance();
  prefs.setString("levelnumber", "Level1." + std::to_string(CurrentLevel + 1));
  prefs.setInt("lastlevel", CurrentLevel);
}

void LevelsScroll::lerp(int direction) {
  int count = static_cast<int>(Levels.size());
  int i = CurrentLevel;
  if (i >= 0 && i < count) {
    CurrentLevel = i + direction;
    log::info("notlarger");
  } else if (i <= -1 && direction >= 1) {
    CurrentLevel = 1;
  } else if (i >= count && i >= 9 && direction <= -1) {
    CurrentLevel = 7;
    log::info("larger");
  }
}

}  // namespace dv
