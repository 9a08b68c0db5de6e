#pragma once
// What the garage upgrades do to a car, per bought level 1..3 (index 0..2). The values come
// from the economy file (assets/economy.json); the car template hands them to its car.
#include <array>

namespace dv {

struct UpgradeEffects {
  std::array<float, 3> engineSpeed{};               // Engine: the motor speed
  std::array<float, 3> springFactor{1, 1, 1};       // Suspension: times the back wheel's spring frequency
  std::array<float, 3> boost{};                     // Turbo: seconds of boost
  float stockFuel = 0;                              // Tank not bought: seconds of fuel
  std::array<float, 3> fuel{};                      // Tank: seconds of fuel
  std::array<float, 3> swordHealth{};               // soward: what the sword takes before it falls off
  int stockAmmo = 0;                                // the stock gun's shots
  std::array<int, 3> ammo{};                        // Weapons: shots of guns 1..3
};

}  // namespace dv
