#pragma once
// What the map shows of the player's best runs: under each marker the level's best stars
// (from the save file), and over the card strip a "Watch best run" button while the card on
// show is of a level with a best run on record; the button plays that run back and the map
// comes back when it is over. A best run this game cannot play (damaged, from another
// version, of a level that has changed) is refused with a note saying why.
#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class Carousel;
class Image;
class GameObject;

class BestRunCards : public Component {
 public:
  // Set by the map builder.
  Carousel* cards = nullptr;
  GameObject* watchButton = nullptr;
  /// Each level's three stars, level 1 first.
  std::vector<std::array<Image*, 3>> markerStars;
  /// How long the note that a best run cannot be played shows, in seconds.
  int noteSeconds = 3;

  void start() override;
  void update() override;
  /// The watch button: plays the best run of the card's level.
  void watch();

 private:
  int shownLevel_ = -1;
};

}  // namespace dv
