/*
 * Restyles the level markers once, from the day that LevelSelect counted while waking, which is
 * why this waits for start. Markers of levels before the day keep their look.
 */
#include "frontend/MapMarkers.h"

#include "frontend/LevelSelect.h"
#include "frontend/Wiring.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void MapMarkers::start() {
  if (!checkWiring(*this, "MapMarkers", {{"levelSelect", levelSelect}})) return;
  int day = levelSelect->progress.day;
  for (size_t i = 0; i < markers.size(); ++i) {
    int level = static_cast<int>(i) + 1;
    if (level == day) {
      markers[i]->sprite = Sprite::load("sprites/frontend/map_marker_current.svg");
      markers[i]->gameObject().getComponent<RectTransform>()->sizeDelta = {currentSize, currentSize};
    } else if (level > day) {
      // On day 7 the marker at index 7, level 8, is the first one greyed.
      markers[i]->color = {0.62f, 0.62f, 0.62f, 1};
    }
  }
}

}  // namespace dv
