#pragma once
// Registers the game's scenes and templates with the engine, and what the program needs to
// know of a run: the live car's values for the report.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace dv {
class Engine;
}

namespace dv::game {

/// Game data that cannot be used (a level or car file); the message names the file and field.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What the program tells the game when it registers the scenes.
struct GameOptions {
  /// The built-in driver plays every level.
  bool autopilot = false;
};

/// Registers "Level1.1" .. "Level1.45" from assets/levels, the car templates from assets/cars
/// and every scene added with addSceneRegistrar. Throws AssetError for broken game data.
void registerGameScenes(Engine& engine, const GameOptions& options = {});

using SceneRegistrar = void (*)(Engine&);
/// Other scenes (start screen, garage, map) hook in here before registerGameScenes runs.
void addSceneRegistrar(SceneRegistrar fn);
/// The scene a plain start opens: the first one a registrar registered, else "Level1.1".
std::string firstSceneName();

/// x, y, speed, fuelLeft, boostLeft, ammoCount, the run's money and kills, swordHealth and
/// levelFinished of the live car, or null without one.
nlohmann::json carReport();

}  // namespace dv::game
