// The garage and the map as a player meets them, through the real binary: the car on the
// turntable is the car that drives and gets the upgrades, and a level picked on the map is
// the level played.
#include "RunBinary.h"

namespace dv::test {
namespace {

class GarageAndMap : public ::testing::Test {
 protected:
  std::string data() const { return dir.file("data"); }
  void setSave(const std::string& key, int value) {
    ASSERT_EQ(runDravolt({"save", "set", key, "int", std::to_string(value), "--data-dir", data()}).exitCode, 0);
  }
  void unlockUpTo(int day) {
    for (int n = 2; n <= day; ++n) setSave("level1:" + std::to_string(n), 1);
  }
  /// Runs a scene headless with an input script until `until`.
  RunResult run(const std::string& scene, const std::string& script, const std::string& until, double seconds = 8) {
    dir.write("input.json", script);
    std::string report = dir.file("r.json");
    return runDravolt({"--headless", "--store", "none", "--scene", scene, "--input", dir.file("input.json"), "--seconds",
                       std::to_string(seconds), "--until", until, "--data-dir", data(), "--report", report},
                      report);
  }
  static std::vector<std::string> sceneLoads(const nlohmann::json& report) {
    std::vector<std::string> loads;
    for (auto& e : eventsOf(report, "scene_load")) loads.push_back(e["name"]);
    return loads;
  }
  TempDir dir;
};

// A player who owns the muscle car (car2) and drove it last comes back to the garage, buys a
// gun upgrade on the Weapons page without visiting the Cars page and plays: the muscle car
// drives, with the gun bought for it.
TEST_F(GarageAndMap, TheCarLastDrivenDrivesAndGetsTheUpgrades) {
  setSave("car2", 1);
  setSave("lastcar", 2);
  setSave("MoneyAmount", 1000);
  RunResult r = run("shopscene", R"([{"t": 0.5, "click": "Weapons"}, {"t": 0.8, "click": "openmenu"},
                                     {"t": 1.1, "click": "upgradegun"}, {"t": 1.4, "click": "buyitem"},
                                     {"t": 1.7, "click": "closepanel"}, {"t": 2.0, "click": "startgame"}])",
                    "scene_load:Level1.1+1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(sceneLoads(r.report), (std::vector<std::string>{"shopscene", "Level1.1"})) << r.report.dump(1).substr(0, 3000);
  const nlohmann::json& car = r.report["car"];
  EXPECT_EQ(car["template"], "cars/car2");
  EXPECT_EQ(car["speed"], 1450);    // the muscle car's engine, not the pickup's 1400
  EXPECT_EQ(car["ammocount"], 60);  // Weapons level 1
  EXPECT_EQ(r.report["save"]["car2/Weapons"], 1);
  EXPECT_FALSE(r.report["save"].contains("car0/Weapons"));
  EXPECT_EQ(r.report["save"]["MoneyAmount"], 850);
  EXPECT_EQ(r.report["save"]["carname"], "car2");
}

// With levels 1 to 3 finished (day 4), the marker of level 2 picks it and the card's play
// button starts it; a locked marker starts nothing and the day's level stays the choice.
TEST_F(GarageAndMap, AMarkerOnTheMapPicksTheLevelPlayed) {
  unlockUpTo(4);
  RunResult replay = run("Map", R"([{"t": 0.5, "click": "Selectlevel:1.2"}, {"t": 1.0, "click": "playlevel"}])",
                         "scene_load:Level1.2+0.5");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(sceneLoads(replay.report), (std::vector<std::string>{"Map", "Level1.2"}));
  EXPECT_EQ(replay.report["scene"], "Level1.2");
  EXPECT_TRUE(eventsOf(replay.report, "level_locked").empty());

  RunResult locked = run("Map", R"([{"t": 0.5, "click": "Selectlevel:1.9"}, {"t": 2.0, "click": "playlevel"}])",
                         "scene_load:Level1.4+0.5");
  ASSERT_EQ(locked.exitCode, 0) << locked.output;
  auto refusals = eventsOf(locked.report, "level_locked");
  ASSERT_EQ(refusals.size(), 1u) << locked.report.dump(1).substr(0, 3000);
  EXPECT_EQ(refusals[0]["level"], "Level1.9");
  EXPECT_LT(refusals[0]["t"].get<double>(), 1.0);
  bool toast = false;
  for (auto& t : eventsOf(locked.report, "toast")) toast |= t["text"] == "Level 9 is locked";
  EXPECT_TRUE(toast);
  // Nothing loaded on the locked marker; the play button then starts the day's level.
  auto loads = eventsOf(locked.report, "scene_load");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["name"], "Level1.4");
  EXPECT_GE(loads[1]["t"].get<double>(), 2.0);
}

}  // namespace
}  // namespace dv::test
