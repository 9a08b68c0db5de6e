#pragma once
// The map's level count: when the map is made it counts the unlocked levels, draws the path,
// opens the pages and stores the day's level; a tapped level goes to the garage. It also
// gives the level card strip its meaning: the card on show is the level picked there.
#include <memory>
#include <string>

#include "frontend/LevelProgress.h"
#include "platform/core/Component.h"

namespace dv {

class Carousel;
class MapController;
class SaveFile;
class Text;

class LevelSelect : public Component {
 public:
  LevelSelect();
  ~LevelSelect() override;

  MapController* map = nullptr;
  /// The strip of level cards along the bottom of the map.
  Carousel* levelCards = nullptr;
  Text* dayText = nullptr;
  /// The levels finished and the day's level, counted when the map is made.
  LevelProgress progress;
  std::unique_ptr<SaveFile> saveFile;

  /// When the map is created, before any component of it starts.
  void awake() override;
  void onDestroy() override;

  void selectLevel(const std::string& worldLevel);
};

}  // namespace dv
