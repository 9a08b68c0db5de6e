#pragma once
// The map "Map": three illustrated pages with the 45 level markers along a dashed road, the
// lock overlays of the pages not reached yet, the day, and a strip of level cards.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace dv {
class SceneBuild;
}

namespace dv::game {

void buildMapScene(SceneBuild& build);

/// Where level n (1..45) sits on the map: its page (0..2) and its centre on that page in
/// reference pixels from the page's top-left corner.
struct MapPlace {
  int page;
  Vec2 centre;
};
MapPlace mapPlace(int level);

/// A map page's picture and the level themes ("theme" of the level files) it depicts, so the
/// page a level sits on looks like the world the level is driven in.
struct MapPage {
  const char* art;
  std::vector<std::string> themes;
};
const MapPage& mapPage(int page);

}  // namespace dv::game
