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

class LevelSelectScript : public Component {
 public:
  LevelSelectScript();
  ~LevelSelectScript() override;

  int levelIndex = 0;
  int finishedlevels = 0;
  MapController* mapscript = nullptr;
  Text* currentday = nullptr;
  std::unique_ptr<SaveFile> es3File;

  /// When the map is created, before any component of it starts.
  void awake() override;
  void onDestroy() override;

  void CheckLockedLevels();
  void Selectlevel(const std::string& worldLevel);
};

}  // namespace dv
