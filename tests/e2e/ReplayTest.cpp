// Run records through the real binary: a run played back ends where the run that made it
// ended, whatever frame times the playback machine has; records that cannot be trusted are
// refused; the best record of a level is replaced only by a faster finish.
#include <cstring>

#include "RunBinary.h"

namespace dv::test {
namespace {

const char* kDrive = R"([{"t": 0.5, "press": "gas"}, {"t": 3.0, "click": "pausebutton"},
  {"t": 4.0, "click": "resumebutton"}, {"t": 6.0, "release": "gas"}, {"t": 6.2, "press": "boost"},
  {"t": 8.0, "release": "boost"}, {"t": 8.0, "press": "gas"}, {"t": 9.0, "press": "left"},
  {"t": 9.5, "release": "left"}, {"t": 10.0, "press": "shoot"}])";

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint64_t fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A record whose body was edited gets a checksum that matches again.
std::string resealed(std::string bytes) {
  uint64_t sum = fnv1a(std::string_view(bytes).substr(0, bytes.size() - 8));
  std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
  return bytes;
}

// A headless run with its report; the data folder is `data`, or one named after the run.
nlohmann::json run(const TempDir& dir, const std::string& name, std::vector<std::string> args,
                   const std::string& data = "") {
  std::string report = dir.file(name + ".json");
  args.insert(args.end(), {"--headless", "--data-dir", dir.file(data.empty() ? name : data), "--report", report});
  RunResult r = runDravolt(args, report);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return r.report;
}

struct PlaybackCase {
  const char* name;
  const char* recordFrames;  // --frame-time of the recording run, "" for the default
  const char* replayFrames;  // --frame-time of the playback
  bool fromStartScreen;
};

class ReplayPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(ReplayPlayback, EndsInTheRecordedStateBitForBit) {
  const PlaybackCase& c = GetParam();
  TempDir dir;
  dir.write("drive.json", kDrive);
  std::vector<std::string> record;
  if (c.fromStartScreen) {
    dir.write("start.json", R"([{"t": 0.5, "click": "startgame"},
                                {"after": "scene_load:shopscene", "t": 0.5, "click": "startgame"}])");
    record = {"--autopilot", "--input", dir.file("start.json"), "--until", "level_finished+1", "--seconds", "300"};
  } else {
    record = {"--scene", "Level1.1", "--input", dir.file("drive.json"), "--seconds", "14"};
  }
  if (*c.recordFrames) record.insert(record.end(), {"--frame-time", c.recordFrames});
  nlohmann::json recorded = run(dir, "rec", record);
  const nlohmann::json& end = recorded["run"];
  ASSERT_TRUE(end.is_object()) << recorded.dump(1).substr(0, 2000);
  EXPECT_GT(end["x"].get<double>(), 30.0) << "the recorded car must have driven";
  EXPECT_FALSE(end["playback"].get<bool>());

  std::vector<std::string> replay = {"--replay", dir.file("rec/replays/Level1.1-last")};
  if (*c.replayFrames) replay.insert(replay.end(), {"--frame-time", c.replayFrames});
  nlohmann::json played = run(dir, "play", replay);
  const nlohmann::json& again = played["run"];
  ASSERT_TRUE(again.is_object()) << played.dump(1).substr(0, 2000);
  EXPECT_TRUE(again["playback"].get<bool>());
  for (const char* field : {"level", "x", "y", "angle", "kills", "money", "time", "frames"})
    EXPECT_EQ(again[field], end[field]) << field;
  // A playback writes nothing into the player's save and records no run of its own.
  EXPECT_FALSE(played["save"].contains("level1:2"));
  EXPECT_FALSE(fs::exists(dir.file("play/replays/Level1.1-last")));
  EXPECT_EQ(eventsOf(played, "replay_ended").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReplayPlayback,
    ::testing::Values(PlaybackCase{"SameFrameTimes", "", "", false},
                      PlaybackCase{"UnevenFramesOnPlayback", "", "0.031,0.007,0.05", false},
                      PlaybackCase{"UnevenFramesWhenRecorded", "0.02,0.045,0.01", "", false},
                      PlaybackCase{"ThroughTheGarageWithTheAutopilot", "", "0.04", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct AdvertCase {
  const char* name;
  const char* ads;          // how the recording's advert ends (--ads)
  const char* replayStore;  // the store of the playback's build
  bool resumes;             // the second chance was paid
};

class ReplayWithAdvert : public ::testing::TestWithParam<AdvertCase> {};

TEST_P(ReplayWithAdvert, PausesAndResumesInTheRecordedFrames) {
  // The advert of a second chance answers from the network's own thread, so where the run
  // resumes depends on when it answered; the record keeps that, and the playback shows no
  // advert of its own, whatever store its build has.
  const AdvertCase& c = GetParam();
  TempDir dir;
  dir.write("input.json", R"([{"t": 1, "click": "startgame"}, {"t": 3, "click": "startgame"},
                              {"after": "menu:toslow", "t": 0.5, "click": "adbutton"},
                              {"after": "menu:toslow", "t": 7, "press": "gas"}])");
  nlohmann::json recorded = run(dir, "rec", {"--store", "google", "--sign-in", "accept", "--ads", c.ads, "--input",
                                             dir.file("input.json"), "--seconds", "30"});
  auto timeline = [](const nlohmann::json& report) {
    std::vector<std::pair<std::string, double>> out;
    for (const char* type : {"menu", "resume"})
      for (const auto& e : eventsOf(report, type)) out.emplace_back(type, e["t"].get<double>());
    for (const auto& e : eventsOf(report, "toast"))
      if (e["text"] == "Poor Internet" || e["text"] == "ad Skipped") out.emplace_back(e["text"], e["t"].get<double>());
    return out;
  };
  auto before = timeline(recorded);
  ASSERT_EQ(eventsOf(recorded, "resume").size(), c.resumes ? 1u : 0u) << recorded.dump(1).substr(0, 3000);
  ASSERT_FALSE(before.empty());

  nlohmann::json played = run(dir, "play", {"--store", c.replayStore, "--replay", dir.file("rec/replays/Level1.1-last")});
  EXPECT_EQ(timeline(played), before);
  for (const char* field : {"x", "y", "angle", "kills", "money", "time", "frames"})
    EXPECT_EQ(played["run"][field], recorded["run"][field]) << field;
  if (c.resumes) {
    EXPECT_GT(recorded["run"]["x"].get<double>(), 30.0) << "the car must have driven on";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ReplayWithAdvert,
    ::testing::Values(AdvertCase{"WatchedPlayedWithoutAStore", "watch", "none", true},
                      AdvertCase{"WatchedPlayedWithTheStore", "watch", "google", true},
                      AdvertCase{"ClosedEarly", "skip", "none", false},
                      AdvertCase{"NoVideoToShow", "fail-load", "google", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, TheSameInputUnderOtherFrameTimesIsAnotherRun) {
  // What makes the playback test worth having: without the record's frame times the same
  // script does not end in the same place.
  TempDir dir;
  dir.write("drive.json", kDrive);
  std::vector<std::string> a = {"--scene", "Level1.1", "--input", dir.file("drive.json"), "--seconds", "14"};
  std::vector<std::string> b = a;
  b.insert(b.end(), {"--frame-time", "0.031,0.007,0.05"});
  EXPECT_NE(run(dir, "a", a)["run"]["x"], run(dir, "b", b)["run"]["x"]);
}

struct RefusedCase {
  const char* name;
  std::function<void(const TempDir&, std::string&)> spoil;  // edits the record's bytes
  const char* message;
};

class RefusedRecord : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRecord, ExitsWithCodeThreeAndSaysWhy) {
  const RefusedCase& c = GetParam();
  TempDir dir;
  dir.write("drive.json", kDrive);
  run(dir, "rec", {"--scene", "Level1.1", "--input", dir.file("drive.json"), "--seconds", "3"});
  std::string bytes = readFile(dir.file("rec/replays/Level1.1-last"));
  ASSERT_GT(bytes.size(), 100u);
  c.spoil(dir, bytes);
  writeFile(dir.file("spoilt"), bytes);
  std::vector<std::string> args = {"--headless", "--replay", dir.file("spoilt"), "--data-dir", dir.file("play")};
  if (fs::exists(dir.file("assets"))) args.insert(args.end(), {"--assets", dir.file("assets")});
  RunResult r = runDravolt(args);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("spoilt"), std::string::npos) << "the message names the file: " << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Records, RefusedRecord,
    ::testing::Values(
        RefusedCase{"FlippedByte", [](const TempDir&, std::string& b) { b[b.size() / 2] ^= 0x20; }, "damaged"},
        RefusedCase{"Cut", [](const TempDir&, std::string& b) { b.resize(b.size() - 100); }, "damaged"},
        RefusedCase{"NotARecord", [](const TempDir&, std::string& b) { b = "{\"frames\": []}\n"; }, "not a Dravolt run record"},
        RefusedCase{"OtherFormat", [](const TempDir&, std::string& b) { b[4] = 9; }, "format 9"},
        RefusedCase{"OtherGameVersion",
                    [](const TempDir&, std::string& b) {
                      // The version text follows the format number and its length.
                      b[8] = b[8] == '9' ? '8' : '9';
                      b = resealed(b);
                    },
                    "another version of the game"},
        RefusedCase{"LevelChanged",
                    [](const TempDir& dir, std::string&) {
                      // The same game with one level file edited.
                      assetsWithOwnLevels(dir);
                      std::string level = readFile(dir.file("assets/levels/Level1.1.json"));
                      writeFile(dir.file("assets/levels/Level1.1.json"), level + "\n");
                    },
                    "the level or its car has changed"},
        RefusedCase{"CarChanged",
                    [](const TempDir& dir, std::string&) {
                      // The same level driven by a car whose template was edited since.
                      assetsWithOwnLevels(dir);
                      fs::path cars = dir.path() / "assets" / "cars";
                      fs::path source = fs::read_symlink(cars);
                      fs::remove(cars);
                      fs::copy(source, cars);
                      std::string car = readFile((cars / "car0.json").string());
                      writeFile((cars / "car0.json").string(), car + "\n");
                    },
                    "the level or its car has changed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, OnlyAFasterFinishReplacesTheBestRecord) {
  TempDir dir;
  auto finishRun = [&](const std::string& name) {
    return run(dir, name, {"--scene", "Level1.1", "--autopilot", "--until", "level_finished+1", "--seconds", "240"},
               "data");
  };
  auto savedAsBest = [](const nlohmann::json& report) {
    auto saved = eventsOf(report, "replay_saved");
    return saved.size() == 1 && saved[0]["best"].get<bool>();
  };
  // Game seconds from the level's start to the finish, as the record keeps them.
  auto finishTime = [](const nlohmann::json& report) {
    auto saved = eventsOf(report, "replay_saved");
    return saved.size() == 1 && !eventsOf(report, "level_finished").empty() ? saved[0]["time"].get<double>() : -1.0;
  };
  nlohmann::json plain = finishRun("plain");
  ASSERT_GT(finishTime(plain), 0);
  EXPECT_TRUE(savedAsBest(plain));
  std::string best = readFile(dir.file("data/replays/Level1.1-best"));

  // A stronger engine finishes sooner and takes the best record over.
  ASSERT_EQ(runDravolt({"save", "set", "car0/Engine", "int", "3", "--data-dir", dir.file("data")}).exitCode, 0);
  nlohmann::json fast = finishRun("fast");
  ASSERT_GT(finishTime(fast), 0);
  ASSERT_LT(finishTime(fast), finishTime(plain));
  EXPECT_TRUE(savedAsBest(fast));
  std::string fastBest = readFile(dir.file("data/replays/Level1.1-best"));
  EXPECT_NE(fastBest, best);

  // The plain car again is slower: the best stays, the run is still kept as the latest.
  ASSERT_EQ(runDravolt({"save", "set", "car0/Engine", "int", "0", "--data-dir", dir.file("data")}).exitCode, 0);
  nlohmann::json slow = finishRun("slow");
  EXPECT_FALSE(savedAsBest(slow));
  EXPECT_EQ(readFile(dir.file("data/replays/Level1.1-best")), fastBest);
  EXPECT_NE(readFile(dir.file("data/replays/Level1.1-last")), fastBest);

  // The best record plays back with its own loadout, whatever the save holds now.
  nlohmann::json played = run(dir, "watch", {"--replay", dir.file("data/replays/Level1.1-best")});
  for (const char* field : {"x", "y", "kills", "money", "time"})
    EXPECT_EQ(played["run"][field], fast["run"][field]) << field;
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST(Ghost, DrivesTheBestRunBesideTheCarAndTouchesNothing) {
  TempDir dir;
  run(dir, "best", {"--scene", "Level1.1", "--autopilot", "--until", "level_finished+1", "--seconds", "240"}, "data");
  ASSERT_TRUE(fs::exists(dir.file("data/replays/Level1.1-best")));
  dir.write("gas.json", R"([{"t": 0.5, "press": "gas"}])");
  auto drive = [&](const std::string& name) {
    return run(dir, name, {"--scene", "Level1.1", "--input", dir.file("gas.json"), "--seconds", "5", "--screenshot",
                           dir.file(name + ".png")},
               "data");
  };
  nlohmann::json withGhost = drive("ghost");
  const nlohmann::json& ghost = withGhost["run"]["ghost"];
  ASSERT_TRUE(ghost.is_object()) << withGhost["run"].dump();
  // The autopilot's best run is ahead of a car that only holds the gas.
  EXPECT_GT(ghost["x"].get<double>(), withGhost["run"]["x"].get<double>() + 1);

  ASSERT_EQ(runDravolt({"prefs", "set", "showghost", "int", "0", "--data-dir", dir.file("data")}).exitCode, 0);
  nlohmann::json without = drive("plain");
  EXPECT_FALSE(without["run"].contains("ghost"));
  // The same run to the bit with and without the ghost, and the ghost shows in the picture.
  for (const char* field : {"x", "y", "angle", "kills", "money", "time", "frames"})
    EXPECT_EQ(withGhost["run"][field], without["run"][field]) << field;
  EXPECT_NE(readFile(dir.file("ghost.png")), readFile(dir.file("plain.png")));
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST(Replay, SettingsChangedDuringTheRunAreNotPlayedBack) {
  TempDir dir;
  dir.write("drive.json", R"([{"t": 0.5, "press": "gas"}, {"t": 2.0, "click": "pausebutton"},
    {"t": 2.2, "click": "settings"}, {"t": 2.4, "click": "mastervolumedown"}, {"t": 2.6, "click": "closesettings"},
    {"t": 2.8, "click": "resumebutton"}])");
  nlohmann::json recorded = run(dir, "rec", {"--scene", "Level1.1", "--input", dir.file("drive.json"), "--seconds", "5"});
  ASSERT_EQ(recorded["settings"]["mastervolume"], 9);
  nlohmann::json played = run(dir, "play", {"--replay", dir.file("rec/replays/Level1.1-last")});
  EXPECT_EQ(played["settings"]["mastervolume"], 10);
  for (const char* field : {"x", "y", "kills", "money", "time", "frames"})
    EXPECT_EQ(played["run"][field], recorded["run"][field]) << field;
}

}  // namespace
}  // namespace dv::test
