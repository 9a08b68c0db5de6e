// The settings panel through the real binary: settings take effect and are kept for the next
// launch, controls are rebound by pressing the new key (and conflicts refused), progress is
// reset only after the confirmation, and the start screen's Quit ends the game.
#include "RunBinary.h"

namespace dv::test {
namespace {

// Googletest builds a new fixture for each test, so `dir` starts empty every time, while the
// launches inside one test share its data folder. That sharing is how a test sees what the next
// launch finds, and it makes the order of launches matter. Scripts and reports are named after the
// launch, so a later one does not overwrite an earlier one's unless the name is reused.
class Settings : public ::testing::Test {
 protected:
  // A headless run with a script; the report comes back.
  nlohmann::json launch(const std::string& name, const std::string& script, std::vector<std::string> extra = {},
                        double seconds = 2) {
    std::vector<std::string> args = {"--headless", "--store", "none", "--seconds", std::to_string(seconds), "--data-dir",
                                     dir.file("data"), "--report", dir.file(name + ".json")};
    // Without a script no --input is passed, and the game runs with whatever `extra` asks for.
    if (!script.empty()) {
      dir.write(name + ".in.json", script);
      args.insert(args.end(), {"--input", dir.file(name + ".in.json")});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = runDravolt(args, dir.file(name + ".json"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.report;
  }
  // A missing file comes back as an empty string, on which the JSON parser throws; callers must
  // expect the file to exist.
  std::string controls() const {
    std::ifstream f(dir.file("data/controls.json"));
    return std::string((std::istreambuf_iterator<char>(f)), {});
  }
  TempDir dir;
};

TEST_F(Settings, TakeEffectAtOnceAndAreKeptForTheNextLaunch) {
  nlohmann::json changed = launch("change", R"([{"t": 0.3, "click": "settings"},
    {"t": 0.4, "click": "mastervolumedown"}, {"t": 0.5, "click": "mastervolumedown"},
    {"t": 0.6, "click": "musicvolumedown"}, {"t": 0.7, "click": "musicvolumedown"}, {"t": 0.8, "click": "musicvolumedown"},
    {"t": 0.9, "click": "effectsvolumedown"}, {"t": 1.0, "click": "effectsvolumeup"}, {"t": 1.1, "click": "effectsvolumeup"},
    {"t": 1.2, "click": "showghost"}, {"t": 1.3, "click": "windowsize"}, {"t": 1.4, "click": "closesettings"}])");
  // Volumes start at 10 and a click moves them by one: two downs give 8, three give 7. The effects
  // go 10, 9, 10, and the second up must stop at 10 instead of reaching 11.
  const nlohmann::json want = {{"mastervolume", 8}, {"musicvolume", 7}, {"effectsvolume", 10},
                               {"showghost", false}, {"windowsize", "1600x900"}, {"fullscreen", false}};
  // The mixer's volumes are the report's: what is heard, not only what is stored.
  EXPECT_EQ(changed["settings"], want);
  EXPECT_EQ(changed["prefs"]["mastervolume"], 8);
  // No script is given, so these values can come from nowhere but the data folder.
  nlohmann::json next = launch("next", "");
  EXPECT_EQ(next["settings"], want);

  // The ghost setting is the one the levels read.
  launch("best", "", {"--scene", "Level1.1", "--autopilot", "--until", "level_finished+1"}, 240);
  // The run before this one left a best record. Without it there would be no ghost to hide, and
  // the check would pass whatever the setting said.
  nlohmann::json level = launch("level", "", {"--scene", "Level1.1"});
  EXPECT_FALSE(level["run"].contains("ghost"));
}

TEST_F(Settings, TheSamePanelOpensFromTheGarageAndThePauseMenu) {
  nlohmann::json garage = launch("garage", R"([{"t": 0.3, "click": "settings"}, {"t": 0.5, "click": "mastervolumedown"}])",
                                 {"--scene", "shopscene"});
  EXPECT_EQ(garage["settings"]["mastervolume"], 9);
  nlohmann::json paused = launch("pause", R"([{"t": 0.3, "click": "pausebutton"}, {"t": 0.5, "click": "settings"},
    {"t": 0.7, "click": "mastervolumedown"}])",
                                 {"--scene", "Level1.1"});
  // The garage launch stored 9 in the same data folder, so one more click down from the pause menu
  // gives 8, not 9.
  EXPECT_EQ(paused["settings"]["mastervolume"], 8);
}

TEST_F(Settings, ANewKeyIsTakenByPressingItAndWorksAtOnceAndNextTime) {
  // K is pressed twice with different meanings: at 0.7 the panel is waiting for a key and takes it
  // as the new binding, at 1.5 the level is running and it must pause.
  nlohmann::json r = launch("rebind", R"([{"t": 0.3, "click": "pausebutton"}, {"t": 0.5, "click": "settings"},
    {"t": 0.6, "click": "rebindkey:pausebutton"}, {"t": 0.7, "key": "K"},
    {"t": 0.8, "click": "rebindpad:turbo"}, {"t": 0.9, "pad": "y"}, {"t": 1.0, "click": "closesettings"},
    {"t": 1.1, "click": "resumebutton"}, {"t": 1.5, "key": "K"}])",
                            {"--scene", "Level1.1"});
  auto rebinds = eventsOf(r, "rebind");
  ASSERT_EQ(rebinds.size(), 2u);
  EXPECT_EQ(rebinds[0]["name"], "K");
  EXPECT_EQ(rebinds[1]["name"], "y");
  nlohmann::json file = nlohmann::json::parse(controls());
  // The array holds K alone: the new key replaces the old one and is not added beside it.
  EXPECT_EQ(file["keyboard"]["pausebutton"], nlohmann::json::array({"K"}));
  EXPECT_EQ(file["gamepad"]["turbo"], nlohmann::json::array({"y"}));
  // K pauses at once, in the same game.
  EXPECT_EQ(eventsOf(r, "menu").size(), 2u);

  // And in the next one; P, its old key, pauses no more.
  nlohmann::json next = launch("next", R"([{"t": 0.5, "key": "P"}, {"t": 1.0, "key": "K"}])", {"--scene", "Level1.1"});
  auto menus = eventsOf(next, "menu");
  ASSERT_EQ(menus.size(), 1u);
  // The time tells the keys apart: P was pressed at 0.5, K at 1.0.
  EXPECT_NEAR(menus[0]["t"].get<double>(), 1.0, 0.05);
}

TEST_F(Settings, AKeyAnotherControlUsesIsRefusedAndEscapeChangesNothing) {
  nlohmann::json r = launch("conflict", R"([{"t": 0.3, "click": "settings"},
    {"t": 0.4, "click": "rebindkey:gas"}, {"t": 0.5, "key": "Space"},
    {"t": 0.6, "click": "rebindkey:gas"}, {"t": 0.7, "key": "Escape"},
    {"t": 0.8, "click": "rebindpad:shoot"}, {"t": 0.9, "pad": "start"}])");
  auto refused = eventsOf(r, "rebind_refused");
  // Three bindings were tried, but Escape counts as a cancel, so it appears neither among the
  // refusals nor among the rebinds.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0]["name"], "Space");
  EXPECT_EQ(refused[0]["used_by"], "turbo");
  EXPECT_EQ(refused[1]["name"], "start");
  EXPECT_TRUE(eventsOf(r, "rebind").empty());
  EXPECT_FALSE(fs::exists(dir.file("data/controls.json")));
}

TEST_F(Settings, EscapeSaysNoToTheResetThenClosesThePanel) {
  // On the start screen: the first Escape answers the reset's question, the panel stays (its
  // volume still works), the second closes it (its buttons take no more clicks).
  nlohmann::json start = launch("start", R"([{"t": 0.3, "click": "settings"}, {"t": 0.4, "click": "resetprogress"},
    {"t": 0.5, "key": "Escape"}, {"t": 0.6, "click": "mastervolumedown"}, {"t": 0.7, "key": "Escape"},
    {"t": 0.8, "click": "mastervolumedown"}])");
  EXPECT_TRUE(eventsOf(start, "progress_reset").empty());
  EXPECT_EQ(start["settings"]["mastervolume"], 9);
  auto ignored = eventsOf(start, "click_ignored");
  ASSERT_EQ(ignored.size(), 1u);
  EXPECT_EQ(ignored[0]["name"], "mastervolumedown");
  // Over the pause menu: Escape closes the panel and the menu stays, its Resume shown.
  nlohmann::json paused = launch("paused", R"([{"t": 0.3, "click": "pausebutton"}, {"t": 0.5, "click": "settings"},
    {"t": 0.7, "key": "Escape"}, {"t": 0.9, "click": "mastervolumedown"}, {"t": 1.1, "click": "resumebutton"}])",
                                 {"--scene", "Level1.1"});
  EXPECT_EQ(paused["settings"]["mastervolume"], 9) << "as the first run left it";
  // Only the panel's button missed: Resume was there to press.
  auto missed = eventsOf(paused, "click_ignored");
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_EQ(missed[0]["name"], "mastervolumedown");
}

TEST_F(Settings, EscapeClosesTheStartScreensRatingPopUp) {
  nlohmann::json r = launch("rate", R"([{"t": 0.3, "click": "rateus"}, {"t": 0.5, "key": "Escape"},
    {"t": 0.7, "click": "direct"}])");
  auto ignored = eventsOf(r, "click_ignored");
  ASSERT_EQ(ignored.size(), 1u) << "the pop-up and its Rate button are gone";
  EXPECT_EQ(ignored[0]["name"], "direct");
}

TEST_F(Settings, ProgressIsResetOnlyAfterTheConfirmation) {
  launch("play", "", {"--scene", "Level1.1", "--autopilot", "--until", "level_finished+1"}, 240);
  // Must hold before going on, or the later check that the replays are gone would pass with
  // nothing deleted.
  ASSERT_TRUE(fs::exists(dir.file("data/replays/Level1.1-best")));
  nlohmann::json kept = launch("keep", R"([{"t": 0.3, "click": "settings"}, {"t": 0.4, "click": "resetprogress"},
    {"t": 0.5, "click": "cancelreset"}])");
  EXPECT_EQ(kept["save"]["level1:2"], 1);
  EXPECT_TRUE(fs::exists(dir.file("data/replays/Level1.1-best")));

  // The volume is lowered before the reset so that the settings differ from their defaults; a
  // reset that wiped them too would bring back 10.
  nlohmann::json reset = launch("reset", R"([{"t": 0.3, "click": "settings"}, {"t": 0.4, "click": "mastervolumedown"},
    {"t": 0.5, "click": "resetprogress"}, {"t": 0.6, "click": "confirmreset"}])");
  EXPECT_EQ(eventsOf(reset, "progress_reset").size(), 1u);
  EXPECT_EQ(reset["save"], nlohmann::json::object());
  EXPECT_FALSE(fs::exists(dir.file("data/replays")));
  // The settings are not progress.
  EXPECT_EQ(reset["settings"]["mastervolume"], 9);
}

TEST_F(Settings, QuitOnTheStartScreenEndsTheGame) {
  nlohmann::json r = launch("quit", R"([{"t": 0.5, "click": "quit"}])", {}, 30);
  // The launch allows 30 seconds, so an end before 1.0 can only come from the click at 0.5.
  EXPECT_LT(r["unscaled_time"].get<double>(), 1.0);
}

}  // namespace
}  // namespace dv::test
