// The garage and the map as a player meets them, through the real binary: the car on the
// turntable is the car that drives and gets the upgrades.
#include "RunBinary.h"

namespace dv::test {
namespace {

class GarageAndMap : public ::testing::Test {
 protected:
  std::string data() const { return dir.file("data"); }
  void setSave(const std::string& key, int value) {
    ASSERT_EQ(runDravolt({"save", "set", key, "int", std::to_string(value), "--data-dir", data()}).exitCode, 0);
  }
  /// Runs a scene headless with an input script until `until`.
  RunResult run(const std::string& scene, const std::string& script, const std::string& until, double seconds = 8) {
    dir.write("input.json", script);
    std::string report = dir.file("r.json");
    return runDravolt({"--headless", "--scene", scene, "--input", dir.file("input.json"), "--seconds",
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
  EXPECT_EQ(car["speed"], 1700);    // the muscle car's engine, not the pickup's 1500
  EXPECT_EQ(car["ammocount"], 60);  // Weapons level 1
  EXPECT_EQ(r.report["save"]["car2/Weapons"], 1);
  EXPECT_FALSE(r.report["save"].contains("car0/Weapons"));
  EXPECT_EQ(r.report["save"]["MoneyAmount"], 850);
  EXPECT_EQ(r.report["save"]["carname"], "car2");
}

}  // namespace
}  // namespace dv::test
