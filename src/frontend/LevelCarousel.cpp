/*
 * Slides a strip of level cards to the current index and stores that level as the picked one. lerp
 * only changes the index; nextLevel moves the panel part of the way per call, so it takes repeated
 * calls to arrive.
 */
#include "frontend/LevelCarousel.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "world/Levels.h"

namespace dv {

void LevelCarousel::start() { currentLevelIndex = PreferenceStore::instance().getInt("lastlevel", 0); }

void LevelCarousel::nextLevel() {
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levels.size())) return;
  if (panel) {
    // Capped at 1 so a long frame can't overshoot: 0.02 s covers a fifth of the remaining
    // distance.
    float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
    Vec2 p = panel->anchoredPosition;
    panel->anchoredPosition = {dv::lerp(p.x, -1000.0f * currentLevelIndex, t), p.y};
  }
  auto& prefs = PreferenceStore::instance();
  // Indexes start at 0 and levels at 1.
  prefs.setString("levelnumber", levels::sceneName(currentLevelIndex + 1));
  prefs.setInt("lastlevel", currentLevelIndex);
}

void LevelCarousel::lerp(int direction) {
  int count = static_cast<int>(levels.size());
  int i = currentLevelIndex;
  if (i >= 0 && i < count) {
    currentLevelIndex = i + direction;
    log::info("notlarger");
  } else if (i <= -1 && direction >= 1) {
    currentLevelIndex = 1;
  } else if (i >= count && i >= 9 && direction <= -1) {
    currentLevelIndex = 7;
    log::info("larger");
  }
}

}  // namespace dv
