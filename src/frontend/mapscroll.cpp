/*
 * Eases the strip toward the current page; the step methods only change the index.
 */
#include "frontend/mapscroll.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void mapscroll::nextmap() {
  if (currentmap < 0 || currentmap > static_cast<int>(maps.size()) || !panel) return;
  // At 60 fps t is about 0.17; the cap stops a long frame from overshooting.
  float t = std::min(Time::deltaTime() * 10.0f, 1.0f);
  Vec2 p = panel->anchoredPosition;
  panel->anchoredPosition = {lerp(p.x, -(scrolldistance * currentmap), t), p.y};
}

void mapscroll::lerpright() {
  if (currentmap < static_cast<int>(maps.size()) - 1) ++currentmap;
}

void mapscroll::lerpleft() {
  if (currentmap > 0) --currentmap;
}

}  // namespace dv
