#include "run/FitPanel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void FitPanel::fit() {
  // Not laid out on a canvas (yet): nothing to fit into.
  auto* r = gameObject().getComponent<RectTransform>();
  Canvas* c = r ? r->canvas() : nullptr;
  if (!c) return;
  Vec2 room = c->size();
  float k = std::min({1.0f, (room.x - 2 * margin) / size.x, (room.y - 2 * margin) / size.y});
  k = std::max(k, 0.2f);
  transform().setLocalScale({k, k, 1});
}

}  // namespace dv
