/*
 * Refits the picture on start and again every frame, so a change in the parent's size is picked
 * up.
 */
#include "frontend/CoverParent.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void CoverParent::fit() {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt || rt->sizeDelta.x <= 0 || rt->sizeDelta.y <= 0) return;
  Rect parent = rt->parentRect();
  // The larger ratio wins: 1920x1080 art in a 1920x1200 parent scales by about 1.11. The 1.0 floor
  // means it is never shrunk.
  float s = std::max({1.0f, parent.w / rt->sizeDelta.x, parent.h / rt->sizeDelta.y});
  transform().setLocalScale({s, s, 1});
}

}  // namespace dv
