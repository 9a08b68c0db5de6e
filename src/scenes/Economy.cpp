/*
 * Reads the economy JSON into an Economy, checking types and ranges on the way, so broken data
 * ends in an AssetError that names the field rather than reaching the shop. perLevel handles the
 * three-value lists and fromJson the rest. The result sits in one function-local optional:
 * loadEconomy replaces it, and economy() hands out a reference to it, loading first when it is
 * still empty.
 */
#include "scenes/Economy.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "platform/core/Resources.h"
#include "scenes/GameScenes.h"
#include "scenes/JsonFields.h"

namespace dv::game {

namespace {

using Fields = JsonFields<AssetError>;
using nlohmann::json;

/// Three values, one per upgrade level, each in [lo, hi].
template <typename T>
std::array<T, 3> perLevel(const Fields& in, const json& j, const std::string& key, const std::string& where, T lo,
                          T hi) {
  const json& v = in.need(j, key, where);
  std::string field = Fields::field(where, key);
  // The loop below indexes 0 to 2 without looking at the size again, so it relies on in.bad
  // throwing here.
  if (!v.is_array() || v.size() != 3) in.bad(field, "must list the values of levels 1, 2 and 3");
  std::array<T, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    std::string at = fmt::format("{}[{}]", field, i);
    if constexpr (std::is_integral_v<T>) {
      // Compared as long long before narrowing, so 3000000000 is refused by the range test instead
      // of wrapping in an int.
      if (!v[i].is_number_integer() || v[i].get<long long>() < lo || v[i].get<long long>() > hi)
        in.bad(at, fmt::format("must be a whole number between {} and {}", lo, hi));
      out[i] = v[i].get<T>();
    } else {
      // Compared after conversion to float, the precision of lo and hi: 0.1 in the file then
      // equals a bound of 0.1f, while as a double it would fall just below it.
      if (!v[i].is_number() || !std::isfinite(v[i].get<float>()) || v[i].get<float>() < lo || v[i].get<float>() > hi)
        in.bad(at, fmt::format("must be a number between {} and {}", lo, hi));
      out[i] = v[i].get<T>();
    }
  }
  return out;
}

std::optional<Economy>& loaded() {
  static std::optional<Economy> e;
  return e;
}

}  // namespace

Economy Economy::fromJson(const json& j, const std::string& file) {
  const Fields in(file);
  if (!j.is_object()) in.bad("(top)", "must be an object");
  Economy e;
  const json& cars = in.need(j, "carPrices");
  if (!cars.is_array() || cars.empty()) in.bad("carPrices", "must list the price of every car");
  for (size_t i = 0; i < cars.size(); ++i) {
    std::string at = fmt::format("carPrices[{}]", i);
    if (!cars[i].is_number_integer() || cars[i].get<long long>() < 0 || cars[i].get<long long>() > 10000000)
      in.bad(at, "must be a whole number between 0 and 10000000");
    e.carPrices.push_back(cars[i].get<int>());
  }
  // Index 0 exists because an empty list was refused above.
  if (e.carPrices[0] != 0) in.bad("carPrices[0]", "must be 0: every player owns the first car");
  e.upgradePrices = perLevel<int>(in, j, "upgradePrices", "", 0, 10000000);

  const json& up = in.object(j, "upgrades");
  UpgradeEffects& u = e.upgrades;
  u.engineSpeed = perLevel<float>(in, in.object(up, "Engine", "upgrades"), "speed", "upgrades.Engine", 100, 5000);
  u.springFactor =
      perLevel<float>(in, in.object(up, "Suspension", "upgrades"), "springFactor", "upgrades.Suspension", 0.1f, 10);
  u.boost = perLevel<float>(in, in.object(up, "Turbo", "upgrades"), "boost", "upgrades.Turbo", 0, 1000);
  const json& tank = in.object(up, "Tank", "upgrades");
  u.stockFuel = in.number(tank, "stockFuel", "upgrades.Tank", 0, 1000);
  u.fuel = perLevel<float>(in, tank, "fuel", "upgrades.Tank", 0, 1000);
  u.swordHealth = perLevel<float>(in, in.object(up, "soward", "upgrades"), "health", "upgrades.soward", 0, 10000);
  const json& guns = in.object(up, "Weapons", "upgrades");
  u.stockAmmo = in.whole(guns, "stockAmmo", "upgrades.Weapons", 0, 100000);
  u.ammo = perLevel<int>(in, guns, "ammo", "upgrades.Weapons", 0, 100000);
  return e;
}

Economy Economy::load(const std::string& path) { return fromJson(Fields::readFile(path), path); }

// When the load throws, the assignment does not happen and an economy read earlier stays in place.
void loadEconomy() { loaded() = Economy::load(resources::assetPath("economy.json")); }

const Economy& economy() {
  if (!loaded()) loadEconomy();
  return *loaded();
}

}  // namespace dv::game
