// The economy file: the one the game ships is read whole, and a broken one is refused naming
// the file and the field.
#include <gtest/gtest.h>

#include "scenes/Economy.h"
#include "scenes/GameScenes.h"

namespace dv::test {
namespace {

using game::Economy;

// Each call parses a new, complete document, so a test can damage its own copy without touching
// another's.
nlohmann::json good() {
  return nlohmann::json::parse(R"({
    "carPrices": [0, 1500],
    "upgradePrices": [150, 300, 450],
    "upgrades": {
      "Engine": {"speed": [1450, 1500, 1550]},
      "Suspension": {"springFactor": [1.5, 2.0, 2.5]},
      "Turbo": {"boost": [5, 12, 20]},
      "Tank": {"stockFuel": 30, "fuel": [50, 70, 150]},
      "soward": {"health": [20, 40, 60]},
      "Weapons": {"stockAmmo": 30, "ammo": [60, 90, 120]}
    }})");
}

TEST(EconomyFile, AGoodFileGivesItsNumbers) {
  Economy e = Economy::fromJson(good(), "economy.json");
  EXPECT_EQ(e.carPrices, (std::vector<int>{0, 1500}));
  EXPECT_EQ(e.upgradePrices, (std::array<int, 3>{150, 300, 450}));
  EXPECT_EQ(e.upgrades.engineSpeed, (std::array<float, 3>{1450, 1500, 1550}));
  // Exact comparison holds because 1.5, 2.5 and whole numbers have exact float values; a number
  // such as 0.1 would need care.
  EXPECT_EQ(e.upgrades.springFactor, (std::array<float, 3>{1.5f, 2, 2.5f}));
  EXPECT_EQ(e.upgrades.boost, (std::array<float, 3>{5, 12, 20}));
  EXPECT_FLOAT_EQ(e.upgrades.stockFuel, 30);
  EXPECT_EQ(e.upgrades.fuel, (std::array<float, 3>{50, 70, 150}));
  // The health comes from the key spelled "soward", so the spelling in the file and in the loader
  // must stay the same.
  EXPECT_EQ(e.upgrades.swordHealth, (std::array<float, 3>{20, 40, 60}));
  EXPECT_EQ(e.upgrades.stockAmmo, 30);
  EXPECT_EQ(e.upgrades.ammo, (std::array<int, 3>{60, 90, 120}));
}

TEST(EconomyFile, BrokenFilesNameTheFileAndField) {
  struct Case {
    const char* pointer;  // the value changed
    nlohmann::json value;
    const char* field;
  };
  // The first car has to cost nothing: 100 is refused at index 0 though 1500 passes at index 1.
  // Prices and ammo must be whole, so 4.5 and 9.5 are refused.
  const Case cases[] = {
      {"/carPrices", nlohmann::json::array(), "carPrices"},
      {"/carPrices/1", -5, "carPrices[1]"},
      {"/carPrices/0", 100, "carPrices[0]"},
      {"/upgradePrices", {150, 300}, "upgradePrices"},
      {"/upgradePrices/2", 4.5, "upgradePrices[2]"},
      {"/upgrades/Engine/speed/0", "fast", "upgrades.Engine.speed[0]"},
      {"/upgrades/Tank/stockFuel", -1, "upgrades.Tank.stockFuel"},
      {"/upgrades/Weapons/ammo/1", 9.5, "upgrades.Weapons.ammo[1]"},
      {"/upgrades/Turbo", 3, "upgrades.Turbo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json j = good();
    // Assigning through a pointer creates a member that is not there, so each path must match
    // good() exactly to replace a value.
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      Economy::fromJson(j, "assets/economy.json");
      ADD_FAILURE() << "accepted";
    } catch (const game::AssetError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("assets/economy.json"), std::string::npos) << m;
      // The closing quote makes the match exact: "carPrices[1]" does not pass for "carPrices".
      EXPECT_NE(m.find(std::string("\"") + c.field + "\""), std::string::npos) << m;
    }
  }
  // A missing item.
  nlohmann::json j = good();
  j["upgrades"].erase("soward");
  EXPECT_THROW(
      try { Economy::fromJson(j, "economy.json"); } catch (const game::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("\"upgrades.soward\""), std::string::npos) << e.what();
        // Thrown on so that EXPECT_THROW, which checks only the type, still sees the error.
        throw;
      },
      game::AssetError);
}

}  // namespace
}  // namespace dv::test
