// A player's data folder from an earlier build of the game (save file, preferences, their own
// controls.json) must keep working: every value is read, and what the game writes back keeps
// the same keys. The fixtures in fixtures/legacy were written by that build: a garage visit
// with 5000$ that bought Turbo 1 and Tank 2 for car0, then Level1.1 finished and banked.
#include <fstream>
#include <iterator>

#include "RunBinary.h"

namespace dv::test {
namespace {

const fs::path kFixtures = fs::path(DRAVOLT_SOURCE_DIR) / "tests" / "e2e" / "fixtures" / "legacy";

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

nlohmann::json entriesOf(const fs::path& p) { return nlohmann::json::parse(readAll(p))["entries"]; }

/// The plain value of a typed entry: {"int": 5} -> 5.
nlohmann::json valueOf(const nlohmann::json& entry) { return entry.begin().value(); }

class LegacyData : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data());
    fs::copy_file(kFixtures / "save.dted.sf", data() / ".dted.sf");
    fs::copy_file(kFixtures / "prefs.json", data() / "prefs.json");
    fs::copy_file(kFixtures / "controls.json", data() / "controls.json");
  }
  fs::path data() const { return dir.path() / "data"; }
  TempDir dir;
};

TEST_F(LegacyData, EveryValueOfTheOldFilesReachesTheGame) {
  std::string report = dir.file("r.json");
  RunResult r = runDravolt(
      {"--headless", "--store", "none", "--scene", "Level1.2", "--seconds", "1", "--data-dir", data().string(), "--report", report}, report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The bought upgrades fit the car: Turbo 1 gives 5 of boost, Tank 2 fills 70 of fuel.
  EXPECT_FLOAT_EQ(r.report["car"]["turboamount"].get<float>(), 5.0f);
  EXPECT_FLOAT_EQ(r.report["car"]["feulleft"].get<float>(), 70.0f);
  // Every save entry reads back with its value, and the old controls are taken without a warning.
  nlohmann::json saved = entriesOf(kFixtures / "save.dted.sf");
  for (auto& [key, entry] : saved.items()) EXPECT_EQ(r.report["save"][key], valueOf(entry)) << key;
  EXPECT_EQ(r.report["prefs"]["adPerClickCount"], 1);
  for (auto& e : eventsOf(r.report, "log")) EXPECT_EQ(e.dump().find("controls"), std::string::npos) << e.dump();
}

TEST_F(LegacyData, ABankedRunWritesTheSameKeysBack) {
  dir.write("play.json", R"([{"t": 0.5, "click": "startgame"},
                             {"after": "level_finished", "t": 5, "click": "menu"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--autopilot", "--scene", "shopscene", "--input", dir.file("play.json"),
                            "--until", "level_finished+8", "--seconds", "300", "--seed", "3", "--data-dir",
                            data().string(), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The garage plays the stored day's level, Level1.2, and the results' Garage button banks it.
  auto loads = eventsOf(r.report, "scene_load");
  ASSERT_GE(loads.size(), 3u) << r.report.dump(1).substr(0, 3000);
  EXPECT_EQ(loads[1]["name"], "Level1.2");
  EXPECT_EQ(loads.back()["name"], "shopscene");
  auto finished = eventsOf(r.report, "level_finished");
  ASSERT_EQ(finished.size(), 1u);

  nlohmann::json before = entriesOf(kFixtures / "save.dted.sf");
  nlohmann::json after = entriesOf(data() / ".dted.sf");
  // Same keys with the same types; the run only adds the next unlock and the level's stars.
  for (auto& [key, entry] : before.items()) {
    ASSERT_TRUE(after.contains(key)) << key;
    EXPECT_EQ(after[key].begin().key(), entry.begin().key()) << key;
  }
  for (auto& [key, entry] : after.items())
    EXPECT_TRUE(before.contains(key) || key == "level1:3" || key == "stars1:2") << "new key " << key;
  int earned = finished[0]["money"].get<int>();
  EXPECT_GT(earned, 0);
  EXPECT_EQ(valueOf(after["MoneyAmount"]), valueOf(before["MoneyAmount"]).get<int>() + earned);
  EXPECT_EQ(valueOf(after["TotalMoneyAmount"]), valueOf(before["TotalMoneyAmount"]).get<int>() + earned);
  EXPECT_EQ(valueOf(after["level1:3"]), 1);
  // The upgrades and the car are untouched.
  for (const char* key : {"car0", "car0/Tank", "car0/Turbo", "carname", "lastcar", "level1:2"})
    EXPECT_EQ(after[key], before[key]) << key;
  EXPECT_EQ(readAll(data() / "controls.json"), readAll(kFixtures / "controls.json"));
}

}  // namespace
}  // namespace dv::test
