#pragma once
// The map's level count: when the map is made it counts the unlocked levels, draws the path,
// opens the pages and stores the day's level; a tapped level goes to the garage.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace dv {

class MapController;
class SaveFile;
class Text;

class LevelSelect : public Component {
 public:
  LevelSelect();
  ~LevelSelect() override;

  int levelIndex = 0;
  int finishedLevels = 0;
  MapController* map = nullptr;
  Text* currentDay = nullptr;
  std::unique_ptr<SaveFile> saveFile;

  /// When the map is created, before any component of it starts.
  void awake() override;
  void onDestroy() override;

  void checkLockedLevels();
  void selectLevel(const std::string& worldLevel);
};

}  // namespace dv
