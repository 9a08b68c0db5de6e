#pragma once
// An explosive barrel. The car and its ram sword blow it up with any hard enough hit; other
// bodies (the ground, zombies, debris, other obstacles) only once it has stood for 5 s of
// game time. Its debris template holds the shards, the fire ball and the blast trigger.
#include "world/ObstacleShatter.h"

namespace dv {

class Barrel : public BreakableObstacle {
 public:
  DV_CLONEABLE(Barrel)
};

}  // namespace dv
