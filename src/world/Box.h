#pragma once
// A wooden crate: it breaks like a barrel (see BreakableObstacle) into planks, without a blast.
#include "world/ObstacleShatter.h"

namespace dv {

class Box : public BreakableObstacle {
 public:
  DV_CLONEABLE(Box)
};

}  // namespace dv
