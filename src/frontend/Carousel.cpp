/*
 * Eases the strip towards the chosen entry each frame and reports that entry through onShow, even
 * while the strip is still sliding.
 */
#include "frontend/Carousel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace dv {

// For an empty strip count() - 1 is -1; raising it to 0 keeps the clamp's bounds in order and
// yields 0.
void Carousel::select(int index) { current_ = std::clamp(index, 0, std::max(count() - 1, 0)); }

void Carousel::jumpTo(int index) {
  select(index);
  if (panel) panel->anchoredPosition = {-(pageWidth * static_cast<float>(current_)), panel->anchoredPosition.y};
}

void Carousel::update() {
  if (entries.empty() || (page && !page->activeSelf())) return;
  if (panel) {
    // At the default rate a 0.02 s frame covers 0.2 of the remaining way; the cap stops a long
    // frame from overshooting.
    float t = std::min(Time::deltaTime() * lerpRate, 1.0f);
    Vec2 p = panel->anchoredPosition;
    panel->anchoredPosition = {lerp(p.x, -(pageWidth * static_cast<float>(current_)), t), p.y};
  }
  if (onShow) onShow(current_);
}

}  // namespace dv
