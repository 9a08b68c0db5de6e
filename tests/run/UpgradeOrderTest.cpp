// Every upgrade helps every car: on each car the game ships, each bought level of each item of
// the shipped economy is at least as good as the level below it (no Engine level that slows a
// fast car down, no tank smaller than the stock one), read off the car as a run fits it.
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "RunFixture.h"
#include "platform/physics/WheelJoint2D.h"

namespace dv::test {
namespace {

struct Item {
  const char* economyName;  // the item's entry under "upgrades" in the economy file
  const char* saveItem;     // the item's name in its save key
  const char* number;       // what gets better with each level
  std::function<std::vector<float>(const CarController&)> read;  // one value per part it changes
};

const std::vector<Item>& items() {
  static const std::vector<Item> table = {
      {"Engine", keys::items::kEngine, "motor speed", [](const CarController& c) { return std::vector<float>{c.speed}; }},
      {"Suspension", keys::items::kSuspension, "spring frequency (back, front)",
       [](const CarController& c) {
         return std::vector<float>{c.backWheel->suspension().frequency, c.frontWheel->suspension().frequency};
       }},
      {"Turbo", keys::items::kTurbo, "boost seconds", [](const CarController& c) { return std::vector<float>{c.boostLeft}; }},
      {"Tank", keys::items::kTank, "fuel seconds", [](const CarController& c) { return std::vector<float>{c.fuelLeft}; }},
      {"soward", keys::items::kSword, "sword health",
       [](const CarController& c) { return std::vector<float>{c.swordHealth}; }},
      {"Weapons", keys::items::kWeapons, "shots",
       [](const CarController& c) { return std::vector<float>{static_cast<float>(c.ammoCount)}; }},
  };
  return table;
}

TEST_F(RunTest, EveryLevelOfEveryUpgradeIsAtLeastAsGoodOnEveryCar) {
  // Each item the economy file lists is checked here: a new item needs its number above.
  std::ifstream in(resources::assetPath("economy.json"));
  ASSERT_TRUE(in) << "no economy file";
  const nlohmann::json economy = nlohmann::json::parse(in);
  ASSERT_TRUE(economy.contains("upgrades"));
  for (const auto& [name, effect] : economy["upgrades"].items()) {
    bool known = false;
    for (const auto& item : items()) known = known || name == item.economyName;
    EXPECT_TRUE(known) << "the economy's item \"" << name << "\" has no check";
  }

  const std::vector<std::string> cars = registerCarTemplates();
  ASSERT_FALSE(cars.empty());
  for (const auto& id : cars) {
    // values[item][level]: the item's numbers with every item at that level (the items are
    // fitted independently of one another).
    std::map<std::string, std::vector<std::vector<float>>> values;
    for (int level = 0; level <= 3; ++level) {
      TearDown();
      SetUp();
      {
        SaveFile f(keys::kSaveFile);
        f.saveString(keys::kCarName, id);
        f.saveInt(id, 1);
        for (const auto& item : items()) f.saveInt(keys::upgradeKey(id, item.saveItem), level);
        f.sync();
      }
      startLevel();
      // The car driven is the one asked for: its own template values, before any upgrade.
      GameObject* fresh = resources::instantiate(templates::kCarPrefix + id, {500, 50, 0});
      const auto* tmpl = fresh->getComponent<CarController>();
      ASSERT_EQ(car->coinReward, tmpl->coinReward) << id;
      if (level == 0) {
        ASSERT_FLOAT_EQ(car->speed, tmpl->speed) << id;
      }
      for (const auto& item : items()) values[item.economyName].push_back(item.read(*car));
    }
    for (const auto& item : items()) {
      const auto& v = values[item.economyName];
      for (int level = 1; level <= 3; ++level)
        for (size_t part = 0; part < v[level].size(); ++part)
          EXPECT_GE(v[level][part], v[level - 1][part])
              << id << " " << item.economyName << " level " << level << " lowers the " << item.number << " (part "
              << part << "): " << v[level - 1][part] << " -> " << v[level][part];
    }
  }
}

}  // namespace
}  // namespace dv::test
