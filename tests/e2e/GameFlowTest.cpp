// Whole flows through the real binary: a level driven by the autopilot, the pause menu, and
// the loop from the start screen through the garage into a level and back.
#include "RunBinary.h"

namespace dv::test {
namespace {

// No input script is given, so the unlock and the next level's name must be saved by the finish
// itself, without a press on the results panel. The run ends shortly after the finish, and 240
// seconds is the cap if the autopilot never gets there.
TEST(GameFlow, AutopilotFinishesTheFirstLevelAndUnlocksTheSecond) {
  TempDir dir;
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--autopilot", "--scene", "Level1.1", "--seconds", "240", "--until",
                            "level_finished+1", "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto finished = eventsOf(r.report, "level_finished");
  // Stops the test here, because the next line reads the first event. The report is cut to 4000
  // characters to keep the failure message readable.
  ASSERT_EQ(finished.size(), 1u) << r.report.dump(1).substr(0, 4000);
  EXPECT_GT(finished[0]["time"].get<int>(), 0);
  EXPECT_EQ(r.report["save"]["level1:2"], 1);
  EXPECT_EQ(r.report["save"]["nextlevel"], "Level1.2");
  EXPECT_TRUE(r.report["car"]["lvlfinished"].get<bool>());
  // The finish raises "Mission Done" toasts and the level start one analytics event.
  bool missionDone = false;
  // Several toasts may be raised during the run; one with this text is enough.
  for (auto& t : eventsOf(r.report, "toast")) missionDone |= t["text"] == "Mission Done";
  EXPECT_TRUE(missionDone);
  auto analytics = eventsOf(r.report, "analytics");
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics[0]["name"], "Level1.1");
}

// The resume is expected at 3.0 on the same clock as the pause at 2.0, so script and event times
// must go on while the game is paused. If they stopped, the second click would never come due.
TEST(GameFlow, PauseAndResumeFromTheScript) {
  TempDir dir;
  dir.write("input.json", R"([{"t": 1.0, "press": "gas"}, {"t": 2.0, "click": "pausebutton"},
                              {"t": 3.0, "click": "resumebutton"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--scene", "Level1.1", "--seconds", "4", "--input", dir.file("input.json"),
                            "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto menus = eventsOf(r.report, "menu");
  // Exactly one menu event: resuming must not report a menu again.
  ASSERT_EQ(menus.size(), 1u) << r.report.dump(1).substr(0, 4000);
  EXPECT_EQ(menus[0]["role"], "pause");
  // The tolerance of 0.05 s leaves room for the click to be handled a little after its scripted
  // time.
  EXPECT_NEAR(menus[0]["t"].get<double>(), 2.0, 0.05);
  auto resumes = eventsOf(r.report, "resume");
  ASSERT_EQ(resumes.size(), 1u);
  EXPECT_NEAR(resumes[0]["t"].get<double>(), 3.0, 0.05);
}

// No scene is given, so the run begins at the start screen. The script's later steps are timed
// from events rather than from the start, because the autopilot's driving time is not known in
// advance.
TEST(GameFlow, FromTheStartScreenToALevelAndBackToTheGarage) {
  TempDir dir;
  // The start screen and the garage both answer to "startgame"; the second click waits for the
  // garage to load. The last one comes 6 s after the finish, and the run goes on until 10 s after
  // it, which leaves about 4 s for banking and the return to the garage.
  dir.write("input.json", R"([{"t": 0.5, "click": "startgame"},
                              {"after": "scene_load:shopscene", "t": 0.5, "click": "startgame"},
                              {"after": "level_finished", "t": 6, "click": "menu"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--autopilot", "--seconds", "300", "--until", "level_finished+10",
                            "--input", dir.file("input.json"), "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> loads;
  for (auto& e : eventsOf(r.report, "scene_load")) loads.push_back(e["name"]);
  // Only the first three loads are checked by position; the return to the garage is checked by the
  // scene the run ends in.
  ASSERT_GE(loads.size(), 3u) << r.report.dump(1).substr(0, 4000);
  EXPECT_EQ(loads[0], "start");
  EXPECT_EQ(loads[1], "shopscene");
  EXPECT_EQ(loads[2], "Level1.1");
  EXPECT_EQ(r.report["scene"], "shopscene");
  auto finished = eventsOf(r.report, "level_finished");
  ASSERT_EQ(finished.size(), 1u);
  int money = finished[0]["money"];
  auto& save = r.report["save"];
  EXPECT_EQ(save["level1:2"], 1);
  EXPECT_EQ(save["levelnumber"], "Level1.2");
  EXPECT_EQ(save["car0"], 1);
  EXPECT_EQ(save["carname"], "car0");
  // The menu button banks the run as it stood when it was pressed: at least what the finish counted.
  EXPECT_GE(save.value("MoneyAmount", 0), money);
  // The two defaults differ on purpose: if both entries were missing, 0 against -1 would fail
  // instead of passing as equal. The totals match because this new player has spent nothing.
  EXPECT_EQ(save.value("MoneyAmount", 0), save.value("TotalMoneyAmount", -1));
  EXPECT_GE(save.value("KilledZombies", 0), finished[0]["kills"].get<int>());
  EXPECT_GE(save.value("PlayTime", 0), finished[0]["time"].get<int>());
  EXPECT_EQ(r.report["prefs"]["adPerClickCount"], 1);
}

// Three steps on one data folder, in this order: a run with the stock engine, the purchase in the
// garage, and the same run again. The saved purchase is what carries over to the last run.
TEST(GameFlow, AnEngineUpgradeChangesTheNextRun) {
  TempDir dir;
  std::string data = dir.file("data");
  std::string report = dir.file("r.json");
  // The check inside is an EXPECT because a fatal ASSERT returns without a value, which a lambda
  // returning the car's JSON cannot do.
  auto speedAfter = [&](const std::string& name) {
    std::string rep = dir.file(name);
    RunResult r = runDravolt({"--headless", "--store", "none", "--scene", "Level1.1", "--seconds", "0.5", "--data-dir", data, "--report", rep},
                             rep);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.report["car"];
  };
  nlohmann::json before = speedAfter("before.json");
  // Buy Engine level 1 in the garage: money first, then the panel and its buy button.
  ASSERT_EQ(runDravolt({"save", "set", "MoneyAmount", "int", "1000", "--data-dir", data}).exitCode, 0);
  // The clicks are half a second apart and build on each other: the Cars page, the engine's panel,
  // then its buy button.
  dir.write("buy.json", R"([{"t": 0.5, "click": "Cars"}, {"t": 1.0, "click": "openengine"}, {"t": 1.5, "click": "buyitem"}])");
  RunResult garage = runDravolt({"--headless", "--store", "none", "--scene", "shopscene", "--seconds", "2.5", "--input", dir.file("buy.json"),
                                 "--data-dir", data, "--report", report},
                                report);
  ASSERT_EQ(garage.exitCode, 0) << garage.output;
  EXPECT_EQ(garage.report["save"]["car0/Engine"], 1);
  // Level 1 costs 150: 1000 - 150 = 850.
  EXPECT_EQ(garage.report["save"]["MoneyAmount"], 850);
  nlohmann::json after = speedAfter("after.json");
  // Without this check, reading a missing "speed" below would add a null entry to the JSON and
  // hide the real cause of the failure.
  ASSERT_TRUE(before.contains("speed") && after.contains("speed")) << after.dump();
  EXPECT_EQ(after["speed"], 1450);
  // Shows that the speed came from the purchase: a car already at 1450 before it would pass the
  // line above.
  EXPECT_NE(before["speed"], after["speed"]);
}

}  // namespace
}  // namespace dv::test
