#pragma once
// Makes a sprite repeat itself to the right once, when it starts: the tile clones itself next
// to itself, and each clone does the same, until a tile starts beyond four times the goal's
// local x. The scenery layers use it to cover a whole level.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace dv {

class GameObject;

class Tiling : public Component {
 public:
  DV_CLONEABLE(Tiling)

  /// Each clone is mirrored horizontally relative to the tile it was cloned from.
  bool reverseScale = false;
  /// At start, move the tile's parent to world x -30 before tiling.
  bool firstTile = false;

  /// Most tiles one chain makes. A level of 45 long stretches needs a few dozen per layer;
  /// this only stops a badly scaled layer from flooding the scene.
  static constexpr int kMaxTiles = 1000;

  void start() override;
  /// One clone of this tile next to it: to the right for +1, to the left for -1.
  void makeNeighbour(int rightOrLeft);

 private:
  float spriteWidth = 0;
  Ref<GameObject> goal;
  /// Position of this tile in its chain (0 for the tile the scene placed).
  int chainIndex_ = 0;
};

}  // namespace dv
