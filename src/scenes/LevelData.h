#pragma once
// A level as data (assets/levels/Level1.N.json): a seeded terrain recipe, the goal, the
// things placed along the way, the background theme, pool sizes and the car's spawn.
// docs/levels.md describes the format.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace dv {

/// A level file that cannot be used; the message names the file and the field.
class LevelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LevelJump {
  float x = 0;       // where the ramp ends (the lip)
  float height = 1;  // height of the lip above the ground before it
  float length = 6;  // length of the ramp
};

struct LevelPit {
  float x = 0;      // left edge
  float width = 4;  // gap width
  float depth = 6;  // how far the floor lies below the edges
};

struct TerrainRecipe {
  uint64_t seed = 1;
  float length = 300;       // ground from x = 0 to length (plus run-off beyond the goal)
  float hillHeight = 2;     // amplitude of the hills, units
  float steepness = 0.5f;   // 0 = long rolling hills .. 1 = short steep ones
  float startFlat = 12;     // flat run at the start
  float step = 0.5f;        // spacing of the surface points
  float baseHeight = 0;     // height of the flat start
  float maxSlope = 30;      // degrees; the hills are kept lower where they would be steeper
  std::vector<LevelJump> jumps;
  std::vector<LevelPit> pits;
};

struct LevelThing {
  std::string kind;  // one of kLevelThingKinds (scenes/LevelThingKinds.h)
  Vec2 position;     // x along the level; y above the ground at x (restart: absolute)
  Vec2 size{0, 0};   // restart triggers: width and height
};

struct LevelData {
  std::string scene;  // "Level1." + number
  int number = 1;
  std::string theme = "dusk_hills";
  TerrainRecipe terrain;
  float goal = 280;  // x of the goal gate
  float carSpawnHeight = 2;
  float spawnDistance = 50;
  float cameraSize = 7;
  int bulletPool = 20;
  /// The pars of the second and third star: finish within this many seconds, kill this many
  /// zombies (0: that star cannot be earned).
  int parTime = 0;
  int parKills = 0;
  std::vector<LevelThing> things;

  /// The ground surface made from the recipe (left to right, spacing terrain.step).
  std::vector<Vec2> surface;
  /// Height of the surface at x (linear between points, clamped at the ends).
  float groundAt(float x) const;

  /// Reads and checks a level; throws LevelDataError naming `file` and the field.
  static LevelData fromJson(const nlohmann::json& j, const std::string& file);
  static LevelData load(const std::string& path);
  /// Builds `surface` from the recipe: the same recipe always gives the same ground.
  void generateSurface();
};

/// The ground of a recipe, as surface points.
std::vector<Vec2> generateTerrain(const TerrainRecipe& r);

}  // namespace dv
