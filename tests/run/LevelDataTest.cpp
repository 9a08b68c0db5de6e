// The level files: every one loads, grows the same ground every time, and stays drivable.
#include <cmath>

#include "RunFixture.h"
#include "world/Levels.h"

namespace dv::test {
namespace {

// Tells whether x lies on or close to a jump or a pit, whose steep sides are left out of the slope
// check. A jump's ramp ends at its x: with x 90 and length 5 the range is 84 to 91.5. A pit starts
// at its x: with x 100 and width 3 the range is 99 to 104.
bool nearFeature(const LevelData& d, float x) {
  for (const auto& j : d.terrain.jumps)
    if (x > j.x - j.length - 1 && x < j.x + 1.5f) return true;
  for (const auto& p : d.terrain.pits)
    if (x > p.x - 1 && x < p.x + p.width + 1) return true;
  return false;
}

TEST(LevelFiles, AllLevelsLoadAndTheirHillsCanBeClimbed) {
  for (int n = 1; n <= 45; ++n) {
    SCOPED_TRACE(n);
    LevelData d = LevelData::load(resources::assetPath("levels/Level1." + std::to_string(n) + ".json"));
    EXPECT_EQ(d.scene, "Level1." + std::to_string(n));
    // Stops the test here on a short surface, because the next line reads its last point.
    ASSERT_GT(d.surface.size(), 100u);
    EXPECT_LT(d.goal, d.surface.back().x - 20);
    float steepest = 0;
    for (size_t i = 1; i < d.surface.size(); ++i) {
      Vec2 a = d.surface[i - 1], b = d.surface[i];
      // A segment is skipped when either end is near a feature, so one that only leads into a ramp
      // does not count.
      if (nearFeature(d, a.x) || nearFeature(d, b.x)) continue;
      // The absolute angle counts slopes down as well as up. A rise of 1 over a run of 2 is about
      // 26.6 degrees and passes; over a run of 1.7 it is about 30.5 and fails.
      steepest = std::max(steepest, std::fabs(std::atan2(b.y - a.y, b.x - a.x)) * kRad2Deg);
    }
    EXPECT_LE(steepest, 30.01f) << "the ground of level " << n << " is too steep to climb";
    // The start is flat where the car is placed.
    EXPECT_NEAR(d.groundAt(0), d.groundAt(10), 1e-4);
  }
}

// The number must be written just as sceneName writes it: "Level1.7" is level 7 but "Level1.07" is
// none. 0 and 46 lie just outside the range, and a trailing letter is refused.
TEST(LevelNames, ANumberAndItsSceneNameGoBothWays) {
  EXPECT_EQ(levels::sceneName(1), "Level1.1");
  EXPECT_EQ(levels::sceneName(45), "Level1.45");
  for (int n = 1; n <= levels::kCount; ++n) EXPECT_EQ(levels::numberOf(levels::sceneName(n)), n);
  // Anything that is not one of the level scenes has no number.
  for (const char* other : {"shopscene", "Map", "Level1.", "Level1.0", "Level1.46", "Level1.07", "Level1.3x",
                            "Level2.3", "level1.3", ""})
    EXPECT_EQ(levels::numberOf(other), 0) << other;
}

TEST(LevelFiles, TheSameRecipeGrowsTheSameGroundAndSeedsDiffer) {
  TerrainRecipe r;
  r.seed = 5;
  r.hillHeight = 4;
  auto a = generateTerrain(r), b = generateTerrain(r);
  // Compared without a tolerance, so two runs of one recipe must agree to the last bit.
  EXPECT_EQ(a, b);
  // Only the seed changes, so a difference in the ground can come from nothing else.
  r.seed = 6;
  EXPECT_NE(generateTerrain(r), a);
}

TEST(LevelFiles, BrokenFilesNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // A number is checked before it is narrowed: 1e39 is above the largest float, about 3.4e38, and
  // 4294967299 is 2^32 + 3, which 32 bits would cut down to a valid 3. Positions are also checked
  // against the ground, so x 400 is refused on a length of 300.
  const Case cases[] = {
      {R"({"number": 3, "goal": 100})", "terrain"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": "far"})", "goal"},
      {R"({"number": 99, "terrain": {"seed": 1}, "goal": 100})", "number"},
      {R"({"number": 3, "terrain": {"seed": 1, "length": -4}, "goal": 100})", "terrain.length"},
      {R"({"number": 3, "terrain": {"seed": 1, "pits": [{"width": 3}]}, "goal": 100})", "terrain.pits[0].x"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100, "things": [{"kind": "tree", "at": [1, 2]}]})",
       "things[0].kind"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100, "things": [{"kind": "coin", "at": [1]}]})",
       "things[0].at"},
      // Numbers the physics cannot take: beyond a float, far off the ground, huge triggers.
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100, "things": [{"kind": "coin", "at": [1e39, 1]}]})",
       "things[0].at[0]"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100, "things": [{"kind": "box", "at": [50, -1e6]}]})",
       "things[0].at[1]"},
      {R"({"number": 3, "terrain": {"seed": 1, "length": 300}, "goal": 100, "things": [{"kind": "box", "at": [400, 1]}]})",
       "things[0].at[0]"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100,
           "things": [{"kind": "restart", "at": [50, 0], "size": [1e30, 2]}]})",
       "things[0].size[0]"},
      {R"({"number": 3, "terrain": {"seed": 1}, "goal": 100,
           "things": [{"kind": "restart", "at": [50, 0], "size": [10, -2]}]})",
       "things[0].size[1]"},
      {R"({"number": 3, "terrain": {"seed": 1, "length": 1e39}, "goal": 100})", "terrain.length"},
      // A level number that only fits after wrapping to 3.
      {R"({"number": 4294967299, "terrain": {"seed": 1}, "goal": 100})", "number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Text that is not JSON throws another type of error here, which the handler below does not
      // catch.
      LevelData::fromJson(nlohmann::json::parse(c.json), "levels/x.json");
      ADD_FAILURE() << "accepted";
    } catch (const LevelDataError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("levels/x.json"), std::string::npos) << m;
      // With the quotes, "terrain" is not satisfied by a message about "terrain.length".
      EXPECT_NE(m.find(std::string("\"") + c.field + "\""), std::string::npos) << m;
    }
  }
}

TEST(LevelFiles, EveryListHasACap) {
  // 60,000 coins in one spot flooded the physics with pairs; each list holds a bounded number.
  struct Case {
    const char* list;
    const char* entry;
    // The largest count still accepted; one more must be refused.
    size_t most;
    const char* field;
  };
  const Case cases[] = {{"things", R"({"kind": "coin", "at": [80, 1]})", 1000, "things"},
                        {"jumps", R"({"x": 90, "height": 1, "length": 5})", 50, "terrain.jumps"},
                        {"pits", R"({"x": 100, "width": 3, "depth": 4})", 50, "terrain.pits"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Builds a level with n copies of the entry. The ground is 300 long so that entries at x 80 to
    // 100 lie on it, and the count is then the only thing that can be refused.
    auto level = [&](size_t n) {
      nlohmann::json j = nlohmann::json::parse(R"({"number": 3, "terrain": {"seed": 1, "length": 300}, "goal": 200})");
      // The things stand at the top level, the other lists inside the terrain. The name becomes a
      // string first because comparing two character pointers would compare addresses. The
      // reference makes the lines below fill the list inside j.
      nlohmann::json& list = std::string(c.list) == "things" ? j["things"] : j["terrain"][c.list];
      list = nlohmann::json::array();
      for (size_t i = 0; i < n; ++i) list.push_back(nlohmann::json::parse(c.entry));
      return j;
    };
    // Copies in the same place are accepted up to the cap: it limits the number, not the overlap.
    EXPECT_NO_THROW(LevelData::fromJson(level(c.most), "levels/x.json"));
    try {
      LevelData::fromJson(level(c.most + 1), "levels/x.json");
      ADD_FAILURE() << "accepted";
    } catch (const LevelDataError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.field + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace dv::test
