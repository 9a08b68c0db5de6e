// The store services and adverts through the real program: a signed-in run's score on the
// leaderboard, the player's id kept once, the network flag, and the advert screen over a
// failure menu (saved for a look in the build folder's service-screens/).
#include <filesystem>
#include <fstream>

#include "RunBinary.h"

namespace dv::test {
namespace {

// GoogleTest builds a new fixture object for each test, so no data folder carries over from one
// test to the next. The helpers read what a finished run left on disk, which means they belong
// after runDravolt has returned.
class Stores : public ::testing::Test {
 protected:
  TempDir dir;
  std::string data() const { return dir.file("data"); }
  // Reads the file anew at each call, so the result is a snapshot and a later run needs another
  // call. A missing or broken save gives an empty object, which intOf turns into zeros instead of
  // an exception.
  nlohmann::json save() const {
    std::ifstream f(fs::path(data()) / ".dted.sf");
    nlohmann::json doc = nlohmann::json::parse(f, nullptr, false);
    return doc.is_discarded() ? nlohmann::json::object() : doc["entries"];
  }
  // An entry holds its value under the name of its type, as in {"MoneyAmount": {"int": 5}}. The
  // contains() check is required because operator[] on a const object must not be given a missing
  // key.
  static int intOf(const nlohmann::json& entries, const std::string& key) {
    return entries.contains(key) ? entries[key]["int"].get<int>() : 0;
  }
};

TEST_F(Stores, ASignedInPlayersFinishedRunIsOnTheLeaderboard) {
  // The first startgame leads to the garage and the second starts the level. The other two clicks
  // are timed from the end of the level, at 5 and 8 seconds, and so fall before the run stops at
  // level_finished+10.
  dir.write("input.json", R"([{"t": 1, "click": "startgame"}, {"t": 3, "click": "startgame"},
                              {"after": "level_finished", "t": 5, "click": "menu"},
                              {"after": "level_finished", "t": 8, "click": "openleaderboards"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "google", "--sign-in", "accept", "--autopilot", "--seconds", "300",
                            "--until", "level_finished+10", "--input", dir.file("input.json"), "--data-dir", data(),
                            "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(eventsOf(r.report, "level_finished").size(), 1u);
  // The banked run: (money + kills + seconds) / 3, as the only score on the board.
  nlohmann::json entries = save();
  // The sum is taken first and then divided as integers, dropping the remainder: 100 + 20 + 31 =
  // 151 gives 50. Dividing each part by itself would give 33 + 6 + 10 = 49. The check for a score
  // above 0 keeps an empty save from counting as a result.
  int score = (intOf(entries, "MoneyAmount") + intOf(entries, "KilledZombies") + intOf(entries, "PlayTime")) / 3;
  ASSERT_GT(score, 0);
  fs::path boards = fs::path(data()) / "cloud" / "play-games" / "leaderboards";
  std::vector<nlohmann::json> found;
  for (const auto& f : fs::directory_iterator(boards)) found.push_back(nlohmann::json::parse(std::ifstream(f.path())));
  // One file means one board, and one member in it means one player. Both are asserted because
  // begin() is dereferenced below.
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].size(), 1u);
  EXPECT_EQ(found[0].begin().value()["score"], score);
  // Ids stay out of the log.
  std::string id = found[0].begin().key();
  std::ifstream log(fs::path(data()) / "dravolt.log");
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logText.find(id), std::string::npos);
}

TEST_F(Stores, ThePlayersIdIsKeptOnceAndALaterStartLeavesIt) {
  std::vector<std::string> args = {"--headless", "--store", "google", "--sign-in", "accept", "--seconds", "2", "--data-dir", data()};
  ASSERT_EQ(runDravolt(args).exitCode, 0);
  std::string first = save()["haidha"]["string"].get<std::string>();
  EXPECT_FALSE(first.empty());
  // The id is replaced by a recognisable value between two starts with the same arguments. A start
  // that wrote the id without looking for an existing one would overwrite "kept".
  ASSERT_EQ(runDravolt({"save", "set", "haidha", "string", "kept", "--data-dir", data()}).exitCode, 0);
  ASSERT_EQ(runDravolt(args).exitCode, 0);
  EXPECT_EQ(save()["haidha"]["string"], "kept");
}

TEST_F(Stores, OfflineTheCloudSaveShowsNothingAndStoresNothing) {
  // Both clicks fall well inside the 6 seconds, so the empty results below are not due to the run
  // stopping early.
  dir.write("input.json", R"([{"t": 2, "click": "savegame"}, {"t": 3, "click": "loadgame"}])");
  std::string report = dir.file("r.json");
  RunResult r = runDravolt({"--headless", "--store", "google", "--sign-in", "accept", "--net", "offline", "--seconds", "6",
                            "--input", dir.file("input.json"), "--data-dir", data(), "--report", report},
                           report);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(eventsOf(r.report, "toast").empty()) << r.report["events"].dump();
  EXPECT_FALSE(fs::exists(fs::path(data()) / "cloud" / "play-games" / "players"));
}

TEST_F(Stores, TheAdvertScreenCoversAFailureMenu) {
  // There is no autopilot here, as the run has to end in a failure menu. The advert is opened 0.5
  // seconds after that menu and the run stops 2.5 seconds after it, so the picture is taken about
  // 2 seconds into the advert.
  dir.write("input.json", R"([{"t": 1, "click": "startgame"}, {"t": 3, "click": "startgame"},
                              {"after": "menu:toslow", "t": 0.5, "click": "adbutton"}])");
  fs::path shots = fs::path(DRAVOLT_BINARY).parent_path() / "service-screens";
  fs::create_directories(shots);
  for (const char* size : {"1280x720", "1920x1080"}) {
    SCOPED_TRACE(size);
    std::string report = dir.file(std::string("r") + size + ".json");
    std::string png = (shots / (std::string("advert-over-menu-") + size + ".png")).string();
    // The pictures outlive the test in the build folder, so one from an earlier run has to be
    // removed or the exists() check at the end would be met by the old file.
    fs::remove(png);
    RunResult r = runDravolt({"--headless", "--store", "google", "--sign-in", "accept", "--ads", "watch", "--seconds", "60",
                              "--until", "menu:toslow+2.5", "--input", dir.file("input.json"), "--size", size,
                              "--data-dir", dir.file(std::string("data") + size), "--report", report, "--screenshot", png},
                             report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(eventsOf(r.report, "menu").size(), 1u);
    EXPECT_TRUE(eventsOf(r.report, "resume").empty());  // the advert still plays
    EXPECT_TRUE(fs::exists(png));
  }
}

TEST_F(Stores, AfterTenStartsTheFirstStoreOpensItsReviewScreen) {
  // Ten starts counted; the next one asks the store for its review flow, whose screen takes
  // the player's stars. On the second store the prompt never opens.
  for (const char* store : {"google", "huawei"}) {
    SCOPED_TRACE(store);
    // Each store needs a folder of its own: the start counter and the "wasopened" mark left by the
    // first round would otherwise decide the second.
    TempDir run;
    std::string folder = run.file("data");
    ASSERT_EQ(runDravolt({"prefs", "set", "currentcount", "int", "10", "--data-dir", folder}).exitCode, 0);
    // The star is clicked before the submit button because the submitted review carries the chosen
    // count. Both clicks fit before the run ends at 3.5 seconds.
    run.write("rate.json", R"([{"t": 2.8, "click": "reviewstar4"}, {"t": 3.0, "click": "reviewsubmit"}])");
    std::string report = run.file("r.json");
    const bool first = std::string(store) == "google";
    std::vector<std::string> args = {"--headless", "--store", store, "--sign-in", "accept", "--seconds", "3.5",
                                     "--data-dir", folder, "--report", report};
    if (first) args.insert(args.end(), {"--input", run.file("rate.json")});  // no review screen to click elsewhere
    RunResult r = runDravolt(args, report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool opened = r.output.find("Opening Rating Popup") != std::string::npos;
    bool submitted = r.output.find("review submitted, 4 stars") != std::string::npos;
    // A click that finds no button is reported as ignored, so an empty list shows that both clicks
    // landed on the review screen.
    bool ignored = !eventsOf(r.report, "click_ignored").empty();
    if (first) {
      EXPECT_TRUE(opened && submitted && !ignored) << r.output;
      EXPECT_EQ(r.report["prefs"]["wasopened"], 1);
    } else {
      EXPECT_FALSE(opened || submitted) << r.output;
      // Asked with contains() because reading a missing key with [] on this non-const object would
      // add it as null.
      EXPECT_FALSE(r.report["prefs"].contains("wasopened"));
    }
  }
}

TEST_F(Stores, TheGaragesLeaderboardButtonIsShownOnlyWithAStore) {
  // Without a store there is no board to open, so the button is not on screen; with one it
  // opens the store's leaderboard screen.
  for (const char* store : {"none", "google"}) {
    SCOPED_TRACE(store);
    TempDir run;
    run.write("input.json", R"([{"t": 1, "click": "startgame"}, {"t": 3, "click": "openleaderboards"}])");
    std::string report = run.file("r.json");
    RunResult r = runDravolt({"--headless", "--store", store, "--sign-in", "accept", "--seconds", "4", "--input",
                              run.file("input.json"), "--data-dir", run.file("data"), "--report", report},
                             report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool ignored = false;
    // Only this button's name counts, so an ignored startgame click could not be mistaken for a
    // hidden leaderboard button.
    for (const auto& e : eventsOf(r.report, "click_ignored")) ignored = ignored || e["name"] == "openleaderboards";
    const bool none = std::string(store) == "none";
    // Comparing with the flag checks both directions at once: without a store the click must be
    // ignored and no board shown, with one the click must land and the board appear.
    EXPECT_EQ(ignored, none) << r.output;
    EXPECT_EQ(r.output.find("leaderboard: shown") != std::string::npos, !none) << r.output;
  }
}

}  // namespace
}  // namespace dv::test
