// Level files the game is given: numbers the physics cannot take are refused with exit code 3
// naming the file and the field, and the most a level may hold still runs.
#include "RunBinary.h"

namespace dv::test {
namespace {

/// An assets folder that links everything of the game's but a level 1 of our own.
fs::path assetsWithLevelOne(const TempDir& dir, const nlohmann::json& level) {
  fs::path assets = dir.path() / "assets";
  fs::create_directories(assets / "levels");
  for (const auto& e : fs::directory_iterator(DRAVOLT_SOURCE_ASSETS))
    if (e.path().filename() != "levels") fs::create_symlink(e.path(), assets / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(DRAVOLT_SOURCE_ASSETS) / "levels"))
    if (e.path().filename() != "Level1.1.json") fs::create_symlink(e.path(), assets / "levels" / e.path().filename());
  std::ofstream(assets / "levels" / "Level1.1.json") << level.dump();
  return assets;
}

nlohmann::json levelWith(const nlohmann::json& things) {
  nlohmann::json j = nlohmann::json::parse(R"({"number": 1, "terrain": {"seed": 4, "length": 300}, "goal": 250})");
  j["things"] = things;
  return j;
}

TEST(LevelFile, ImpossibleNumbersExitWithCodeThreeNamingTheField) {
  struct Case {
    const char* things;
    const char* field;
  };
  for (const Case& c : {Case{R"([{"kind": "coin", "at": [1e39, 1]}])", "things[0].at[0]"},
                        Case{R"([{"kind": "restart", "at": [40, 0], "size": [1e30, 3]}])", "things[0].size[0]"}}) {
    SCOPED_TRACE(c.field);
    TempDir dir;
    fs::path assets = assetsWithLevelOne(dir, levelWith(nlohmann::json::parse(c.things)));
    RunResult r = runDravolt({"--headless", "--scene", "Level1.1", "--seconds", "1", "--assets", assets.string(),
                              "--data-dir", dir.file("data")});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("Level1.1.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::string("\"") + c.field + "\""), std::string::npos) << r.output;
  }
}

TEST(LevelFile, TheMostCoinsALevelMayHoldInOneSpotStillRun) {
  TempDir dir;
  nlohmann::json coins = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) coins.push_back({{"kind", "coin"}, {"at", {30, 1}}});
  fs::path assets = assetsWithLevelOne(dir, levelWith(coins));
  dir.write("input.json", R"([{"t": 0, "press": "gas"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--scene", "Level1.1", "--seconds", "4", "--assets", assets.string(), "--input",
                            dir.file("input.json"), "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The car drove through the stack and picked coins up.
  EXPECT_GT(r.report["car"]["Money"].get<int>(), 0) << r.report["car"].dump();
}

}  // namespace
}  // namespace dv::test
