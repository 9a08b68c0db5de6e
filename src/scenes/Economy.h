#pragma once
// The game's economy as data (assets/economy.json): what each car costs in the garage, what
// the upgrade shop charges for levels 1, 2 and 3 of an item, and what each bought level does
// to the car. tools/balance/balance.py reads the same file. docs/economy.md describes it.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run/UpgradeEffects.h"

namespace dv::game {

struct Economy {
  /// By carousel index; car 0, the one every player starts with, is free.
  std::vector<int> carPrices;
  /// Levels 1, 2 and 3 of any item.
  std::array<int, 3> upgradePrices{};
  UpgradeEffects upgrades;

  /// Reads and checks an economy; throws AssetError naming `file` and the field.
  static Economy fromJson(const nlohmann::json& j, const std::string& file);
  static Economy load(const std::string& path);
};

/// Reads assets/economy.json again (registerGameScenes does, at start-up); throws AssetError.
void loadEconomy();
/// The economy of the game, read on first use.
const Economy& economy();

}  // namespace dv::game
