#pragma once
// Marks the day's level on the map and greys the levels not reached yet, once the level
// count has run.
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class Image;
class LevelSelect;

class MapMarkers : public Component {
 public:
  LevelSelect* levelSelect = nullptr;
  std::vector<Image*> markers;  // level 1 first
  /// Side of the day's marker, in reference pixels.
  float currentSize = 130;

  void start() override;
};

}  // namespace dv
