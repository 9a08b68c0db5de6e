#pragma once
// The garage "shopscene": the car on its turntable with the car carousel, the upgrade shop,
// the gun viewer, the level summary, the money advert pop-up and the way into the next level.
#include <string>
#include <vector>

namespace dv {
class SceneBuild;
}

namespace dv::game {

/// One car for sale in the garage: its carousel index and price (car0 is free).
struct CarOffer {
  int index;
  int price;
};
/// The car prices, one row per car that has art.
std::vector<CarOffer> carOffers();

void buildGarageScene(SceneBuild& build);

}  // namespace dv::game
