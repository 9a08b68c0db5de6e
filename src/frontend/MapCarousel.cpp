/*
 * Eases the panel toward the current page a little each frame; the two step methods change only
 * the index, stopping at the first and last page.
 */
#include "frontend/MapCarousel.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void MapCarousel::scrollMap() {
  if (currentMap < 0 || currentMap > static_cast<int>(maps.size()) || !panel) return;
  float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
  Vec2 p = panel->anchoredPosition;
  // Page 2 at the default distance aims for x = -3840.
  panel->anchoredPosition = {lerp(p.x, -(scrollDistance * currentMap), t), p.y};
}

void MapCarousel::lerpRight() {
  if (currentMap < static_cast<int>(maps.size()) - 1) ++currentMap;
}

void MapCarousel::lerpLeft() {
  if (currentMap > 0) --currentMap;
}

}  // namespace dv
