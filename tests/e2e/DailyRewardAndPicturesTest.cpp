// The daily reward and the pictures as a player meets them, through the real binary: three
// visits to the garage on a set clock, and a finished level photographed from its results
// panel.
#include <regex>

#include "RunBinary.h"

namespace dv::test {
namespace {

class DailyRewardFlow : public ::testing::Test {
 protected:
  std::string data() const { return dir.file("data"); }
  /// The garage at `clock` (by flag, or by DRAVOLT_CLOCK when `byEnvironment`), claiming at 0.5 s.
  RunResult visit(const std::string& clock, bool byEnvironment = false) {
    dir.write("claim.json", R"([{"t": 0.5, "click": "claimreward"}])");
    std::string report = dir.file("r.json");
    std::vector<std::string> args = {"--headless", "--store", "none", "--scene",  "shopscene",   "--seconds", "1.5", "--input",
                                     dir.file("claim.json"), "--data-dir", data(), "--report", report};
    if (byEnvironment) setenv("DRAVOLT_CLOCK", clock.c_str(), 1);
    else args.insert(args.end(), {"--clock", clock});
    RunResult r = runDravolt(args, report);
    unsetenv("DRAVOLT_CLOCK");
    return r;
  }
  TempDir dir;
};

TEST_F(DailyRewardFlow, DayOneThenDayTwoThenNothingUntilTheNextDay) {
  RunResult first = visit("2026-12-24T09:00:00+01:00");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.report["save"]["MoneyAmount"], 100);
  const nlohmann::json& prefs = first.report["prefs"];
  EXPECT_EQ(prefs["LastReward"], 1);
  EXPECT_EQ(prefs["MY_REWARD_KEY"], 100);
  EXPECT_TRUE(std::regex_match(prefs["LastRewardTime"].get<std::string>(),
                               std::regex(R"(2026-12-24T09:00:00\.\d{7}\+01:00)")))
      << prefs["LastRewardTime"];

  // 25 hours later: day 2, through an advert this build cannot show, so nothing is paid.
  RunResult second = visit("2026-12-25T10:00:00+01:00", true);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.report["prefs"]["LastReward"], 2);
  EXPECT_EQ(second.report["prefs"]["MY_REWARD_KEY"], 250);
  EXPECT_EQ(second.report["save"]["MoneyAmount"], 100);
  bool advert = false;
  for (const auto& e : eventsOf(second.report, "advert"))
    advert = advert || (e["purpose"] == "DailyReward" && e["outcome"] == "unavailable");
  EXPECT_TRUE(advert) << second.report["events"].dump(1);

  // Ten hours after that: nothing to claim, the claim button is hidden.
  RunResult third = visit("2026-12-25T20:00:00+01:00");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  EXPECT_EQ(third.report["prefs"]["LastReward"], 2);
  EXPECT_EQ(eventsOf(third.report, "click_ignored").size(), 1u);
}

TEST_F(DailyRewardFlow, EnterClaimsTheDayThenClosesTheCalendar) {
  // A keyboard player: the first Enter claims, the second closes the calendar, and the
  // garage's PLAY is then what Enter presses.
  dir.write("keys.json", R"([{"t": 0.5, "key": "Return"}, {"t": 0.8, "key": "Return"},
                             {"t": 1.1, "click": "closereward"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--scene", "shopscene", "--seconds", "1.5", "--input",
                            dir.file("keys.json"), "--data-dir", data(), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.report["save"]["MoneyAmount"], 100);
  bool closed = false;
  for (const auto& e : eventsOf(r.report, "click_ignored")) closed = closed || e["name"] == "closereward";
  EXPECT_TRUE(closed) << r.report["events"].dump(1);
}

TEST_F(DailyRewardFlow, AClockWithoutItsOffsetIsRefused) {
  RunResult r = runDravolt({"--headless", "--store", "none", "--scene", "shopscene", "--seconds", "0.1", "--data-dir", data(), "--clock",
                            "2026-12-24T09:00:00"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--clock"), std::string::npos) << r.output;
}

TEST(PicturesFlow, TheResultsCameraSavesOneFilePerTitleAndToastsEachTime) {
  TempDir dir;
  setenv("XDG_PICTURES_DIR", dir.file("pictures").c_str(), 1);
  dir.write("input.json", R"([{"t": 0.5, "click": "startgame"},
                              {"after": "level_finished", "t": 4, "click": "screenshot"},
                              {"after": "level_finished", "t": 5, "click": "screenshot"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "none", "--autopilot", "--scene", "shopscene", "--input", dir.file("input.json"),
                            "--until", "level_finished+6", "--seconds", "120", "--data-dir", dir.file("data"),
                            "--report", report},
                           report);
  unsetenv("XDG_PICTURES_DIR");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.file("pictures"))) files.push_back(e.path());
  EXPECT_EQ(files, (std::vector<fs::path>{dir.path() / "pictures" / "Dravolt", dir.path() / "pictures" / "Dravolt" / "Level1.1.png"}));
  int toasts = 0;
  for (const auto& e : eventsOf(r.report, "toast"))
    if (e["text"] == "Image Saved" && e["seconds"] == 2) toasts += e.value("count", 1);
  EXPECT_EQ(toasts, 2);
}

}  // namespace
}  // namespace dv::test
