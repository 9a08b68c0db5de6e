// The results panel's stars from the level's pars, the best stars kept in the save, the best
// time beside the run's, and racing the new best's ghost at once.
#include "RunBinary.h"

namespace dv::test {
namespace {

// Level1.1 with its pars replaced (a negative par leaves the field out).
std::string levelWithPars(const TempDir& dir, int parTime, int parKills) {
  // Works once per folder: making the links again where they already exist throws. A second call
  // needs dir/assets removed first.
  std::string assets = assetsWithOwnLevels(dir);
  std::string path = assets + "/levels/Level1.1.json";
  std::ifstream in(path);
  nlohmann::json level = nlohmann::json::parse(in);
  // Both fields go first, so that a par from the real level file cannot remain when a case leaves
  // it out. Erasing a key that is absent does nothing.
  level.erase("parTime");
  level.erase("parKills");
  if (parTime >= 0) level["parTime"] = parTime;
  if (parKills >= 0) level["parKills"] = parKills;
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the game reads it.
  std::ofstream(path, std::ios::trunc) << level.dump(2);
  return assets;
}

// Lets the autopilot finish Level1.1 and stops 2 seconds later, when the results have been
// reported. Calls with the same `dir` share one data folder, so a later run meets the save and the
// best record of the earlier ones. An empty `assets` leaves the game on its usual assets.
nlohmann::json finish(const TempDir& dir, const std::string& assets, const std::string& name,
                      std::vector<std::string> extra = {}) {
  std::string report = dir.file(name + ".json");
  std::vector<std::string> args = {"--headless", "--autopilot", "--scene", "Level1.1", "--until", "level_finished+2",
                                   "--seconds", "240", "--data-dir", dir.file("data"), "--report", report};
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult r = runDravolt(args, report);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return r.report;
}

struct ParCase {
  const char* name;
  int parTime, parKills;  // the driver finishes Level1.1 in 15 s with 10 kills
  int stars;
};

class StarsFromPar : public ::testing::TestWithParam<ParCase> {};

// The finish gives one star and each par met one more; equalling a par meets it. With pars 14 and
// 10, a finish in 15 s with 10 kills misses the time and meets the kills: 1 + 0 + 1 = 2.
TEST_P(StarsFromPar, CountTheFinishAndEachParMet) {
  const ParCase& c = GetParam();
  TempDir dir;
  nlohmann::json r = finish(dir, levelWithPars(dir, c.parTime, c.parKills), "run");
  auto finished = eventsOf(r, "level_finished");
  ASSERT_EQ(finished.size(), 1u);
  // Stops here if the autopilot's result ever shifts, so that the failure points to the table's
  // pars and not to the counting of stars.
  ASSERT_EQ(finished[0]["time"], 15) << "the pars of this table are set around this finish";
  ASSERT_EQ(finished[0]["kills"], 10);
  auto stars = eventsOf(r, "stars");
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_EQ(stars[0]["stars"], c.stars);
  EXPECT_EQ(r["save"]["stars1:1"], c.stars);
}

INSTANTIATE_TEST_SUITE_P(Pars, StarsFromPar,
                         ::testing::Values(ParCase{"BothMet", 15, 10, 3}, ParCase{"TimeMissedByASecond", 14, 10, 2},
                                           ParCase{"KillsMissedByOne", 15, 11, 2}, ParCase{"NeitherMet", 14, 11, 1},
                                           ParCase{"NoParsInTheFile", -1, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stars, AWorseRunKeepsTheBestStars) {
  TempDir dir;
  finish(dir, levelWithPars(dir, 15, 10), "good");
  // Clears the way for the second `levelWithPars`. remove_all deletes the links themselves and
  // does not follow them, so the real asset folders stay. The save lies in dir/data and is kept,
  // which the test depends on.
  fs::remove_all(dir.file("assets"));
  nlohmann::json worse = finish(dir, levelWithPars(dir, 14, 11), "worse");
  // The event tells this run's stars, the save the best so far: both pars are missed now, yet the
  // 3 from the first run stay.
  EXPECT_EQ(eventsOf(worse, "stars").at(0)["stars"], 1);
  EXPECT_EQ(worse["save"]["stars1:1"], 3);
}

TEST(Stars, APositiveWholeNumberIsRequiredOfAPar) {
  TempDir dir;
  std::string assets = assetsWithOwnLevels(dir);
  std::string path = assets + "/levels/Level1.1.json";
  std::ifstream in(path);
  nlohmann::json level = nlohmann::json::parse(in);
  // A valid JSON number, but not a whole one, so the parser accepts the file and the game's own
  // check has to refuse it.
  level["parTime"] = 12.5;
  std::ofstream(path, std::ios::trunc) << level.dump(2);
  RunResult r = runDravolt({"--headless", "--assets", assets, "--seconds", "1", "--data-dir", dir.file("data")});
  EXPECT_EQ(r.exitCode, 3);
  // Whoever edits a level needs both the field and the file from the message.
  EXPECT_NE(r.output.find("parTime"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Level1.1.json"), std::string::npos) << r.output;
}

TEST(BestTime, NewBestThenTheBestBesideALaterRunAndARaceAgainstTheGhost) {
  TempDir dir;
  nlohmann::json first = finish(dir, "", "first");
  auto best = eventsOf(first, "best");
  ASSERT_EQ(best.size(), 1u);
  EXPECT_TRUE(best[0]["new_best"].get<bool>());

  // The same run again only equals the best; "Race it" is for a new best only, so the
  // click on it is ignored.
  dir.write("race.json", R"([{"after": "level_finished", "t": 1, "click": "raceghost"}])");
  nlohmann::json again = finish(dir, "", "again", {"--input", dir.file("race.json")});
  // The car and the frame times are unchanged, so the finish takes the same time, and a tie is not
  // a new best.
  EXPECT_FALSE(eventsOf(again, "best").at(0)["new_best"].get<bool>());
  EXPECT_EQ(eventsOf(again, "click_ignored").size(), 1u);

  // A faster car sets a new best, and racing it starts the level again with its ghost.
  ASSERT_EQ(runDravolt({"save", "set", "car0/Engine", "int", "3", "--data-dir", dir.file("data")}).exitCode, 0);
  // Switched off beforehand so that the race has something to change: the last check expects 1,
  // which shows that the button turned the ghost on again.
  ASSERT_EQ(runDravolt({"prefs", "set", "showghost", "int", "0", "--data-dir", dir.file("data")}).exitCode, 0);
  // race.json is the input script in the same folder, so the report needs another name or it would
  // overwrite it.
  std::string report = dir.file("race.json.out");
  // The click comes 1 second after the finish; stopping at 6 leaves the restarted level about 5
  // seconds to run with its ghost.
  RunResult r = runDravolt({"--headless", "--autopilot", "--scene", "Level1.1", "--until", "level_finished+6",
                            "--seconds", "240", "--input", dir.file("race.json"), "--data-dir", dir.file("data"),
                            "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(eventsOf(r.report, "best").at(0)["new_best"].get<bool>());
  auto loads = eventsOf(r.report, "scene_load");
  // One load is the launch into the level, the other the restart.
  ASSERT_GE(loads.size(), 2u) << "the race button restarts the level";
  EXPECT_TRUE(r.report["run"]["ghost"].is_object()) << r.report["run"].dump();
  EXPECT_EQ(r.report["prefs"]["showghost"], 1);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST(WatchBestRun, PlaysTheBestRunFromTheMapAndComesBack) {
  TempDir dir;
  // The save as the real finish left it, kept to compare with the save after the playback.
  nlohmann::json saved = finish(dir, "", "best")["save"];
  // The map opens on the day's level, 2; its card has no best run, level 1's has.
  dir.write("watch.json", R"([{"t": 0.3, "click": "cardleft"}, {"t": 0.8, "click": "watchbest"}])");
  std::string report = dir.file("watch.json.out");
  // No --autopilot here: the driving has to come from the record. The extra second after
  // replay_ended gives the map time to load again.
  RunResult r = runDravolt({"--headless", "--scene", "Map", "--input", dir.file("watch.json"), "--until",
                            "replay_ended+1", "--seconds", "120", "--data-dir", dir.file("data"), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto started = eventsOf(r.report, "replay_started");
  ASSERT_EQ(started.size(), 1u) << r.report.dump(1).substr(0, 3000);
  EXPECT_EQ(started[0]["level"], "Level1.1");
  ASSERT_EQ(eventsOf(r.report, "replay_ended").size(), 1u);
  std::vector<std::string> loads;
  for (auto& e : eventsOf(r.report, "scene_load")) loads.push_back(e["name"]);
  EXPECT_EQ(loads, (std::vector<std::string>{"Map", "Level1.1", "Map"}));
  // The run played back finished again, but the player's save only changed by the map's own
  // writes: no money, kills or unlocks from the playback.
  EXPECT_EQ(eventsOf(r.report, "level_finished").size(), 1u);
  for (const char* key : {"MoneyAmount", "KilledZombies", "PlayTime", "level1:2", "stars1:1"})
    EXPECT_EQ(r.report["save"][key], saved[key]) << key;
  // The finish that was played back must not unlock a further level either.
  EXPECT_FALSE(r.report["save"].contains("level1:3"));
}

TEST(WatchBestRun, ADamagedBestRunIsRefusedWithANote) {
  TempDir dir;
  finish(dir, "", "best");
  std::string best = dir.file("data/replays/Level1.1-best");
  // Opened for reading as well as writing because output mode alone would empty the file. One byte
  // in the body is overwritten and the length stays, so the stored checksum no longer matches.
  std::fstream f(best, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(200);
  f.put('\x7f');
  // Closed before the launch, or the changed byte could still sit in the buffer and the game would
  // read an intact record.
  f.close();
  dir.write("watch.json", R"([{"t": 0.3, "click": "cardleft"}, {"t": 0.8, "click": "watchbest"}])");
  std::string report = dir.file("watch.json.out");
  RunResult r = runDravolt({"--headless", "--scene", "Map", "--input", dir.file("watch.json"), "--seconds", "2",
                            "--data-dir", dir.file("data"), "--report", report},
                           report);
  // Unlike a damaged record given with --replay, which ends the program with code 3, one chosen on
  // the map leaves the game running.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(eventsOf(r.report, "replay_started").empty());
  auto refused = eventsOf(r.report, "replay_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0]["reason"].get<std::string>().find("damaged"), std::string::npos);
  bool noted = false;
  // rfind with position 0 looks at the start of the text alone, so the toast may go on after these
  // words.
  for (auto& t : eventsOf(r.report, "toast"))
    noted |= t["text"].get<std::string>().rfind("Cannot play the replay: the record is damaged", 0) == 0;
  EXPECT_TRUE(noted);
}

}  // namespace
}  // namespace dv::test
