#pragma once
// The map's level choice: when the map is made it counts the unlocked levels, draws the
// path, opens the pages and stores the day's level. The card strip along the bottom names
// the level to play; it opens on the day's level, a tapped marker of an unlocked level turns
// it to that level and its play button starts it. A locked level only says that it is locked.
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
  /// The strip of level cards along the bottom of the map, level 1 first.
  Carousel* levelCards = nullptr;
  Text* dayText = nullptr;
  /// How long the note that a level is locked shows, in seconds.
  int lockedToastSeconds = 2;
  /// The levels finished and the day's level, counted when the map is made.
  LevelProgress progress;
  std::unique_ptr<SaveFile> saveFile;

  /// When the map is created, before any component of it starts.
  void awake() override;
  void onDestroy() override;

  /// A level marker, passing world + "." + level ("1.7"): an unlocked level becomes the
  /// card on show; a locked one is refused with a note.
  void selectLevel(const std::string& worldLevel);
  /// The play button: starts the level of the card on show, if it is unlocked.
  void playLevel();

 private:
  /// Tells the player that `level` is locked: a toast and a report event.
  void refuseLocked(int level);
};

}  // namespace dv
