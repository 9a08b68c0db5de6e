// What the real program does with its data folder: one game per folder, stop signals, files
// it cannot read, outputs it cannot write and arguments it cannot take.
#include <sys/stat.h>

#include <csignal>

#include "RunBinary.h"

namespace dv::test {
namespace {

// True once the run has started its first scene (it writes the scene's analytics event), by
// then it holds the data folder's lock. Probing the lock itself would hold it for a moment
// and could turn the game away.
bool playing(const std::string& dataDir) {
  // The error_code overload makes a file that does not exist yet an ordinary "not yet" for the
  // polling loop, where the other overload would throw. Checking ec is needed as well: on failure
  // file_size returns the largest value of its type, which would pass size > 0.
  std::error_code ec;
  auto size = fs::file_size(fs::path(dataDir) / "analytics.jsonl", ec);
  return !ec && size > 0;
}

// The 100000 seconds are there to keep the run going until a test signals it; callers still check
// that it has not ended by itself. The arguments come back by value, so a test can append its own
// flags before the launch.
std::vector<std::string> longRun(const std::string& data) {
  return {"--headless", "--autopilot", "--scene", "Level1.1", "--seconds", "100000", "--data-dir", data};
}

TEST(DataFolder, OneGameAtATimeAndTheEditorsWaitForIt) {
  TempDir dir;
  std::string data = dir.file("data");
  Background game(longRun(data), dir.file("game.txt"));
  // Waiting for either outcome means a game that dies at startup ends the wait at once, and the
  // next assertion then fails with its output.
  ASSERT_TRUE(waitFor([&] { return playing(data) || game.ended(); })) << game.output();
  ASSERT_FALSE(game.ended()) << game.output();

  // A refused start must leave the first game's hold on the folder intact. If a refusal released
  // or replaced the lock, the second or third try would get in and no longer exit with 4.
  for (int trial = 0; trial < 3; ++trial) {
    RunResult second = runDravolt({"--headless", "--scene", "demo", "--seconds", "1", "--data-dir", data});
    EXPECT_EQ(second.exitCode, 4) << second.output;
    EXPECT_NE(second.output.find("another dravolt game is running"), std::string::npos) << second.output;
  }
  RunResult edit = runDravolt({"save", "set", "MoneyAmount", "int", "5", "--data-dir", data});
  EXPECT_EQ(edit.exitCode, 4) << edit.output;
  EXPECT_NE(edit.output.find("another dravolt game is running"), std::string::npos) << edit.output;

  // The same edit that was refused with 4 must pass once wait() has returned, which shows that the
  // running game was the obstacle and not the arguments. Trying it before wait() would race with
  // the game's exit.
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(), 0) << game.output();
  EXPECT_EQ(runDravolt({"save", "set", "MoneyAmount", "int", "5", "--data-dir", data}).exitCode, 0);
  EXPECT_EQ(runDravolt({"--headless", "--scene", "demo", "--seconds", "0.1", "--data-dir", data}).exitCode, 0);
}

TEST(DataFolder, AStopSignalLeavesThroughTheNormalExit) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    // A fresh folder per signal matters to playing(): the analytics file of the previous round
    // would make it true before the new game had started a scene.
    TempDir dir;
    std::string data = dir.file("data");
    std::string report = dir.file("r.json");
    auto args = longRun(data);
    args.insert(args.end(), {"--report", report, "--screenshot", dir.file("shot.png")});
    Background game(args, dir.file("game.txt"));
    ASSERT_TRUE(waitFor([&] { return playing(data) || game.ended(); })) << game.output();
    game.signal(sig);
    EXPECT_EQ(game.wait(), 0) << game.output();

    std::ifstream f(report);
    // With exceptions turned off, a missing or cut-off report parses to a discarded value. That is
    // not an object, so the assertion below stops the test before any field is read.
    nlohmann::json r = nlohmann::json::parse(f, nullptr, false);
    ASSERT_TRUE(r.is_object()) << game.output();
    EXPECT_GT(r["frames"].get<long>(), 0);
    EXPECT_TRUE(r["save"].is_object());
    bool told = false;
    // The number is part of the text, so SIGTERM must be logged as "stopped by signal 15" on
    // Linux. One match among the log events is enough.
    for (const auto& e : eventsOf(r, "log"))
      told |= e.value("text", "") == "stopped by signal " + std::to_string(sig);
    EXPECT_TRUE(told) << r["events"].dump();
    EXPECT_TRUE(fs::is_regular_file(fs::path(data) / ".dted.sf"));
    EXPECT_GT(fs::file_size(dir.file("shot.png")), 0u);
  }
}

TEST(DataFolder, UnreadableSaveAndPreferencesAreLeftAsTheyAre) {
  TempDir dir;
  std::string data = dir.file("data");
  // Three things stand where files are expected: a folder as the save, a FIFO as the preferences
  // and a link to an endless device as the controls. Plainly opening the FIFO for reading would
  // block for want of a writer, and reading /dev/zero to its end would never finish, so the run
  // coming back at all is part of the test.
  fs::create_directories(fs::path(data) / ".dted.sf");
  ASSERT_EQ(::mkfifo((fs::path(data) / "prefs.json").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", fs::path(data) / "controls.json");
  std::ofstream(fs::path(data) / ".dted.sf.tmp-77-3") << "half a save";
  // The autopilot finishes a level so that there is progress to save. The folder in the save's
  // place makes that write fail, and the failure has to reach the exit code.
  RunResult r = runDravolt({"--headless", "--autopilot", "--scene", "Level1.1", "--until", "level_finished+1",
                            "--data-dir", data});
  EXPECT_EQ(r.exitCode, 5) << "the save could not be written: " << r.output;
  EXPECT_NE(r.output.find(".dted.sf: not a regular file (a folder)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("prefs.json: not a regular file (a FIFO)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("using the default controls"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::is_directory(fs::path(data) / ".dted.sf"));
  // Renaming a finished temporary over a FIFO succeeds on POSIX and would quietly turn prefs.json
  // into a regular file, so its type is checked after the run.
  EXPECT_TRUE(fs::is_fifo(fs::path(data) / "prefs.json"));
  EXPECT_FALSE(fs::exists(fs::path(data) / ".dted.sf.tmp-77-3")) << "our stale temporary is cleared";
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  // From the start screen the player is told on screen as well.
  std::string report = dir.file("start.json");
  RunResult start = runDravolt({"--headless", "--store", "none", "--seconds", "2", "--data-dir", data, "--report", report},
                               report);
  bool told = false;
  // A match at position 0 ties down only the start of the message; whatever follows it may vary.
  for (const auto& t : eventsOf(start.report, "toast"))
    told |= t.value("text", "").find("Saved progress unreadable") == 0;
  EXPECT_TRUE(told) << start.output;

  // The editors refuse to touch it too.
  RunResult edit = runDravolt({"save", "set", "MoneyAmount", "int", "5", "--data-dir", data});
  EXPECT_NE(edit.exitCode, 0);
  EXPECT_TRUE(fs::is_directory(fs::path(data) / ".dted.sf"));
}

TEST(DataFolder, OutputsThatCannotBeWrittenFailTheRun) {
  TempDir dir;
  // Both output flags are tried with an early and a late failure. A path under a missing folder
  // cannot be opened, while /dev/full opens normally and then refuses the data with "no space
  // left", which goes unnoticed unless the result of writing is checked.
  struct Case {
    std::string flag, path;
  } cases[] = {
      {"--report", "/dev/full"},
      {"--report", dir.file("no/such/folder/r.json")},
      {"--screenshot", "/dev/full"},
      {"--screenshot", dir.file("no/such/folder/s.png")},
  };
  for (const auto& c : cases) {
    RunResult r = runDravolt({"--headless", "--scene", "demo", "--seconds", "0.2", c.flag, c.path, "--data-dir",
                              dir.file("data")});
    EXPECT_EQ(r.exitCode, 5) << c.flag << " " << c.path << ": " << r.output;
    EXPECT_NE(r.output.find(c.path), std::string::npos) << r.output;
  }
  EXPECT_FALSE(fs::exists(dir.file("no"))) << "a missing output folder is not made";
}

TEST(DataFolder, ArgumentsOutOfRangeAreRefused) {
  TempDir dir;
  const std::string longName(5000, 'z');
  // These values get past careless parsing. Standard number parsers accept "nan" and "inf";
  // 18446744073709551616 is 2^64, one more than 64 bits hold; 4294968576 is 2^32 + 1280, which cut
  // to 32 bits would look like a valid width of 1280; "1280x720junk" starts with a valid size.
  const std::vector<std::string> bad[] = {
      {"--seconds", "nan"},         {"--seconds", "inf"},
      {"--until", "level_finished+nan"}, {"--until", "level_finished+inf"},
      {"--seed", "18446744073709551616"}, {"--seed", "-1"},
      {"--size", "1280x720junk"},   {"--size", "4294968576x720"},
      {"--scene", longName},        {"--size", longName},
  };
  for (const auto& args : bad) {
    auto all = args;
    all.insert(all.end(), {"--headless", "--data-dir", dir.file("data")});
    RunResult r = runDravolt(all);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1].substr(0, 40) << ": " << r.output.substr(0, 300);
    // Finding 200 z's but not 201 in a row fixes the quoted length at exactly 200.
    if (args[1] == longName) {
      EXPECT_NE(r.output.find(longName.substr(0, 200)), std::string::npos);
      EXPECT_EQ(r.output.find(longName.substr(0, 201)), std::string::npos) << "quotes at most 200 characters";
    }
  }
}

TEST(DataFolder, FilesNamedOnTheCommandLineMustBeRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("script.json").c_str(), 0644), 0);
  RunResult script = runDravolt({"--headless", "--input", dir.file("script.json"), "--data-dir", dir.file("data")});
  EXPECT_EQ(script.exitCode, 2) << script.output;
  EXPECT_NE(script.output.find("a FIFO"), std::string::npos) << script.output;

  // An assets folder whose level is a FIFO is a bad argument; a level with a bad field is bad data.
  fs::path assets = dir.path() / "assets";
  // The copy is made of links, but levels has to be a real folder: were it a link, the FIFO and
  // the broken level made below would land in the source assets. Level1.3.json is left out because
  // mkfifo fails on a name that is taken.
  fs::create_directories(assets / "levels");
  for (const auto& e : fs::directory_iterator(DRAVOLT_SOURCE_ASSETS))
    if (e.path().filename() != "levels") fs::create_symlink(e.path(), assets / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(DRAVOLT_SOURCE_ASSETS) / "levels"))
    if (e.path().filename() != "Level1.3.json") fs::create_symlink(e.path(), assets / "levels" / e.path().filename());
  ASSERT_EQ(::mkfifo((assets / "levels" / "Level1.3.json").c_str(), 0644), 0);
  RunResult level = runDravolt({"--headless", "--assets", assets.string(), "--data-dir", dir.file("data")});
  EXPECT_EQ(level.exitCode, 2) << level.output;
  EXPECT_NE(level.output.find("Level1.3.json"), std::string::npos) << level.output;

  // The FIFO has to go first, since opening it for writing would block until someone reads. The
  // new file is well-formed JSON with a string in "number", so it is the content that is refused,
  // with 3 instead of 2.
  fs::remove(assets / "levels" / "Level1.3.json");
  std::ofstream(assets / "levels" / "Level1.3.json") << R"({"number": "three"})";
  RunResult data = runDravolt({"--headless", "--assets", assets.string(), "--data-dir", dir.file("data")});
  EXPECT_EQ(data.exitCode, 3) << data.output;
}

}  // namespace
}  // namespace dv::test
