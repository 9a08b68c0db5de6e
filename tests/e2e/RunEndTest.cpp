// The end of a run through the real binary: every way off the results panel keeps the money
// the panel counted up, once, and the first presses of a script and a quick tap count.
#include <climits>

#include "RunBinary.h"

namespace dv::test {
namespace {

// One way off the results panel. `button` is both the click target and the name of the test case;
// a `startMoney` of 0 leaves the save untouched, so that case begins without a money entry.
struct ResultsExit {
  const char* button;
  int startMoney;
  const char* sceneAfter;
};

class ResultsExitTest : public ::testing::TestWithParam<ResultsExit> {};

TEST_P(ResultsExitTest, BanksTheFinishedRunOnceWithoutWrapping) {
  const ResultsExit& c = GetParam();
  TempDir dir;
  std::string data = dir.file("data");
  if (c.startMoney != 0) {
    ASSERT_EQ(runDravolt({"save", "set", "MoneyAmount", "int", std::to_string(c.startMoney), "--data-dir", data}).exitCode, 0);
  }
  // The button twice in one frame: still one banking.
  dir.write("input.json", std::string(R"([{"after": "level_finished", "t": 4, "click": ")") + c.button +
                              R"("}, {"after": "level_finished", "t": 4, "click": ")" + c.button + R"("}])");
  std::string report = dir.file("r.json");
  // The clicks come 4 seconds after the finish and the run goes on to 6, which leaves the next
  // scene time to load before the report is written.
  RunResult r = runDravolt({"--headless", "--autopilot", "--scene", "Level1.1", "--seconds", "240", "--until",
                            "level_finished+6", "--input", dir.file("input.json"), "--data-dir", data, "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto finished = eventsOf(r.report, "level_finished");
  ASSERT_EQ(finished.size(), 1u) << r.report.dump(1).substr(0, 4000);
  const int money = finished[0]["money"], kills = finished[0]["kills"], time = finished[0]["time"];
  // With nothing earned, a missing or doubled banking would give the same sum and the checks below
  // would prove nothing.
  ASSERT_GT(money, 0);
  EXPECT_EQ(r.report["scene"], c.sceneAfter);
  const auto& save = r.report["save"];
  // The sum is taken in long long so that the test itself cannot overflow. From 2147483600 there
  // is room for 47 more: a run that earns 100 must end at 2147483647, not at a negative number.
  const long long expected = std::min<long long>(static_cast<long long>(c.startMoney) + money, INT_MAX);
  EXPECT_EQ(save.value("MoneyAmount", -1), expected);
  // The setup wrote MoneyAmount alone, so this total holds just the run's money whatever
  // `startMoney` was; a second banking would show as twice the amount.
  EXPECT_EQ(save.value("TotalMoneyAmount", -1), money);
  EXPECT_EQ(save.value("KilledZombies", -1), kills);
  EXPECT_EQ(save.value("PlayTime", -1), time);
  EXPECT_EQ(save["level1:2"], 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultsExitTest,
                         ::testing::Values(ResultsExit{"next", 0, "Level1.2"}, ResultsExit{"restart", 0, "Level1.1"},
                                           ResultsExit{"menu", 2147483600, "shopscene"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(RunEnd, LeavingAnUnfinishedRunByExitBanksNothing) {
  TempDir dir;
  dir.write("input.json", R"([{"t": 0.5, "press": "gas"}, {"t": 3, "click": "pausebutton"}, {"t": 3.5, "click": "exit"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--scene", "Level1.1", "--seconds", "5", "--input", dir.file("input.json"),
                            "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.report["scene"], "shopscene");
  // The data folder is new, so the key must be absent altogether; even a banked 0 would fail here.
  EXPECT_FALSE(r.report["save"].contains("MoneyAmount")) << r.report["save"].dump();
}

TEST(RunStart, APressAtTimeZeroAndAQuickTapAreNotLost) {
  TempDir dir;
  // Calls share the data folder and overwrite the same script and report, so they must run one
  // after another. The exit code is checked with EXPECT because ASSERT cannot be used in a lambda
  // that returns a value.
  auto carAfter = [&](const std::string& script, const char* seconds) {
    dir.write("input.json", script);
    std::string report = dir.file("r.json");
    RunResult r = runDravolt({"--headless", "--scene", "Level1.1", "--seconds", seconds, "--input", dir.file("input.json"),
                              "--data-dir", dir.file("data"), "--report", report},
                             report);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.report["car"];
  };
  nlohmann::json idle = carAfter("[]", "2");
  nlohmann::json driven = carAfter(R"([{"t": 0, "press": "gas"}])", "2");
  // The idle run is the baseline, so movement without gas does not pass for driving.
  EXPECT_GT(driven["x"].get<double>(), idle["x"].get<double>() + 1) << driven.dump();
  EXPECT_LT(driven["feulleft"].get<double>(), idle["feulleft"].get<double>());
  // Pressed and released in the same frame: one shot.
  nlohmann::json tapped = carAfter(R"([{"t": 1, "press": "shoot"}, {"t": 1, "release": "shoot"}])", "2");
  // No difference would mean a lost tap, and more than one a tap taken for a held trigger.
  EXPECT_EQ(tapped["ammocount"].get<int>(), idle["ammocount"].get<int>() - 1) << tapped.dump();
}

}  // namespace
}  // namespace dv::test
