// Input scripts, key bindings and menu keys pressing the on-screen buttons.
#include "UiFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

namespace dv::test {
namespace {

// Each case pairs a broken script with a part of the message it must give. Entries are counted
// from 0, so the negative time in the second entry is reported as entry 1.
TEST(InputScriptParse, BadScriptsNameTheEntryAndField) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message
  } cases[] = {
      {"{\"t\": 1}", "must be a JSON array"},
      {"[{\"t\": 1, \"press\": \"gas\"", "not valid JSON"},
      {"[{\"press\": \"gas\"}]", "entry 0: field \"t\": missing"},
      {"[{\"t\": \"soon\", \"press\": \"gas\"}]", "entry 0: field \"t\": must be a number"},
      {"[{\"t\": 0, \"press\": \"gas\"}, {\"t\": -1, \"release\": \"gas\"}]", "entry 1: field \"t\": must not be negative"},
      {"[{\"t\": 1}]", "entry 0: needs one of"},
      {"[{\"t\": 1, \"press\": \"jump\"}]", "entry 0: field \"press\": unknown button \"jump\""},
      {"[{\"t\": 1, \"release\": \"breack\"}]", "entry 0: field \"release\": unknown button"},
      {"[{\"t\": 1, \"click\": 3}]", "entry 0: field \"click\""},
      {"[{\"t\": 1, \"click\": \"menu\", \"press\": \"gas\"}]", "more than one"},
      {"[{\"t\": 1, \"click\": \"menu\", \"after\": 5}]", "entry 0: field \"after\""},
      {"[7]", "entry 0: must be an object"},
  };
  // The error string is new for each case, so a message left by an earlier case can't satisfy a
  // later one. Two parts are looked for separately: the source name passed to parse, and the fault
  // itself.
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, "bad.json", &error)) << c.text;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // A path that can't be loaded gives a false result and a message with the path in it, the same
  // contract as parse.
  EXPECT_FALSE(InputScript::load("no/such/script.json", &error));
  EXPECT_NE(error.find("no/such/script.json"), std::string::npos);

  auto ok = InputScript::parse(R"([{"t": 0.5, "press": "brake"}, {"t": 1, "click": "startgame", "after": "scene_load:shopscene"}])",
                               "ok.json", &error);
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->entries().size(), 2u);
  // The script says "brake" but the entry holds "breack", the name the button goes by. The table
  // above has "breack" refused in a script, so the mapping runs one way and happens while parsing.
  EXPECT_EQ(ok->entries()[0].button, "breack");
  EXPECT_EQ(ok->entries()[0].verb, InputScript::Verb::Press);
  // The event to wait for is kept whole, with the part after the colon.
  EXPECT_EQ(ok->entries()[1].after, "scene_load:shopscene");
}

class InputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = makeCanvas("controls");
  }
  /// Runs frames as the game's loop does: script first, then the frame. Returns the frame
  /// number (from 0) at which cond first held, or -1.
  int runUntil(InputScriptPlayer& p, int frames, const std::function<bool()>& cond) {
    // The count starts at 0 on every call, while the clock and the player carry on from the call
    // before. A second call's result is therefore relative to where the first one stopped.
    for (int i = 0; i < frames; ++i) {
      p.update(Time::unscaledTime());
      frame();
      // The condition is checked after the frame, so a press made by this round's update counts
      // for this round's number.
      if (cond()) return i;
    }
    return -1;
  }
  Canvas* canvas = nullptr;
};

// Follows one hold through the player: nothing before its time, one down at the press, one up at
// the release, and a script that ends with nothing pending and status 0.
TEST_F(InputTest, ScriptHoldsAButtonFromPressToRelease) {
  Counts gas;
  Button* b = makeButton("gas", &canvas->gameObject(), {}, {100, 100}, &gas);
  auto script = InputScript::parse(R"([{"t": 0.5, "press": "gas"}, {"t": 1.0, "release": "gas"}])", "s.json", nullptr);
  ASSERT_TRUE(script);
  InputScriptPlayer p;
  // The player is given a pointer to the script inside the optional. The script is declared before
  // the player, so it is destroyed after it.
  p.setScript(&*script);
  // Frame k starts at k/60 s: the press lands on frame 30, the release on frame 60.
  EXPECT_EQ(runUntil(p, 100, [&] { return b->held(); }), 30);
  EXPECT_EQ(gas.down, 1);
  // The first call ran frames 0 to 30, so this one starts at frame 31 and the release on frame 60
  // is its number 29.
  EXPECT_EQ(runUntil(p, 100, [&] { return !b->held(); }), 29);
  EXPECT_EQ(gas.up, 1);
  EXPECT_EQ(p.pending(), 0u);
  EXPECT_EQ(p.status(), 0);
}

// Tells apart a button that is hidden or not there yet, which the script survives, from a name
// that can't be clicked at all, which fails the run. The unknown click name gets through parsing
// and is found out only when its entry comes due.
TEST_F(InputTest, ClicksOnHiddenAndMissingButtons) {
  Counts menu, restart;
  makeButton("menu", &canvas->gameObject(), {}, {100, 100}, &menu);
  Button* hidden = makeButton("restart", &canvas->gameObject(), {200, 0}, {100, 100}, &restart);
  hidden->gameObject().setActive(false);
  auto script = InputScript::parse(
      R"([{"t": 0, "click": "menu"}, {"t": 0.1, "click": "restart"}, {"t": 0.2, "press": "gas"}, {"t": 0.3, "click": "nosuch"}])",
      "clicks.json", nullptr);
  ASSERT_TRUE(script);
  InputScriptPlayer p;
  p.setScript(&*script);
  // Fifteen frames reach 14/60 s, about 0.23 s: the entries at 0, 0.1 and 0.2 have run and the one
  // at 0.3 has not.
  runUntil(p, 15, [] { return false; });
  EXPECT_EQ(menu.down, 1);
  EXPECT_EQ(menu.up, 1);
  EXPECT_EQ(menu.click, 1);
  EXPECT_EQ(restart.down, 0);
  EXPECT_EQ(restart.click, 0);
  // A click on the hidden button leaves a report event and no callbacks. The press of "gas", for
  // which this canvas has no button, doesn't fail the player either.
  EXPECT_TRUE(report::firstMatch("click_ignored:restart"));
  EXPECT_FALSE(p.failed());
  // Ten more frames pass 0.3 s, which falls on frame 18, so the last entry runs here.
  runUntil(p, 10, [] { return false; });
  EXPECT_TRUE(p.failed());
  // A failed script shows as status 2, and its message names the script, the entry counted from 0
  // and the button.
  EXPECT_EQ(p.status(), 2);
  EXPECT_NE(p.error().find("clicks.json"), std::string::npos);
  EXPECT_NE(p.error().find("entry 3"), std::string::npos);
  EXPECT_NE(p.error().find("nosuch"), std::string::npos);
}

// With "after" set, the entry's time counts from the event and not from the start of the script.
TEST_F(InputTest, EntriesAfterAnEventWaitForIt) {
  Counts start;
  makeButton("startgame", &canvas->gameObject(), {}, {100, 100}, &start);
  auto script = InputScript::parse(R"([{"t": 0.25, "click": "startgame", "after": "level_finished"}])", "a.json", nullptr);
  ASSERT_TRUE(script);
  InputScriptPlayer p;
  p.setScript(&*script);
  // Thirty frames are 0.5 s, twice the entry's 0.25 s, so only the missing event can be holding
  // the click back.
  runUntil(p, 30, [] { return false; });
  EXPECT_EQ(start.click, 0);
  report::event("level_finished");
  int at = runUntil(p, 60, [&] { return start.click > 0; });
  // 0.25 s is 15 frames. The range of two leaves room for where the event falls between frames and
  // for rounding in the clock.
  EXPECT_GE(at, 14);
  EXPECT_LE(at, 15);
}

// Builds a key event with the type, key and modifiers filled in. The other fields stay zero, so
// the tests can't lean on the scancode or the repeat flag.
SDL_Event key(Uint32 type, SDL_Keycode k, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  return e;
}

// Walks one InputSystem through play, a pause menu and a map. The buttons here just count, so the
// test itself shows and hides them as the game's handlers would, and each step depends on what the
// earlier ones left visible.
TEST_F(InputTest, KeysPressShownButtonsAndDriveMenus) {
  InputSystem input(true);
  Counts gas, pause, resume, restart;
  Button* g = makeButton("gas", &canvas->gameObject(), {600, -300}, {200, 200}, &gas);
  Button* pb = makeButton("pausebutton", &canvas->gameObject(), {800, 400}, {100, 100}, &pause);

  input.handleEvent(key(SDL_KEYDOWN, SDLK_d));
  EXPECT_TRUE(g->held());
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT));  // a second key on the same button
  // D and Right both hold gas. Letting go of one must not release the button while the other is
  // down, so the pair gives one down and one up in total.
  input.handleEvent(key(SDL_KEYUP, SDLK_d));
  EXPECT_TRUE(g->held());
  input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT));
  EXPECT_FALSE(g->held());
  EXPECT_EQ(gas.down, 1);
  EXPECT_EQ(gas.up, 1);

  // The pause menu: gas hidden, resume shown on a panel above.
  Canvas* menu = makeCanvas("pausemenu", 10);
  Button* rb = makeButton("resumebutton", &menu->gameObject(), {0, 100}, {300, 100}, &resume);
  makeButton("restart", &menu->gameObject(), {0, -100}, {300, 100}, &restart);
  // With resume hidden and pause shown, Escape has to pick pause, even though the menu canvas lies
  // above it.
  rb->gameObject().setActive(false);
  input.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
  input.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(pause.click, 1);
  pb->gameObject().setActive(false);
  g->gameObject().setActive(false);
  rb->gameObject().setActive(true);

  input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT));  // hidden: not pressed
  input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT));
  EXPECT_EQ(gas.down, 1);

  input.handleEvent(key(SDL_KEYDOWN, SDLK_DOWN));  // rotateRight is not shown: Down moves the focus
  ASSERT_NE(ui->focused(), nullptr);
  EXPECT_EQ(ui->focused()->gameObject().name, "resumebutton");
  // Tab goes forward through the shown buttons and Shift+Tab goes back, so the focus returns to
  // resume before the next Tab.
  input.handleEvent(key(SDL_KEYDOWN, SDLK_TAB));
  EXPECT_EQ(ui->focused()->gameObject().name, "restart");
  input.handleEvent(key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT));
  EXPECT_EQ(ui->focused()->gameObject().name, "resumebutton");
  input.handleEvent(key(SDL_KEYDOWN, SDLK_TAB));
  // On a focused button Return clicks on the key down; no key up is sent before the check. With
  // nothing focused it behaves differently, as PanelKeysAndEnterOnTheMainButton shows.
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_EQ(restart.click, 1);

  input.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));  // the pause button is hidden: resume
  input.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(resume.click, 1);
  EXPECT_EQ(pause.click, 1);

  // A screen whose only way out is its back button (the map): Escape takes it, and only
  // there; with the resume button shown, Escape still resumes.
  Counts back;
  // The map's canvas is above the menu's, yet the first Escape still goes to resume: the choice
  // goes by which button is shown, not by which canvas is on top.
  Canvas* map = makeCanvas("map", 20);
  Button* sb = makeButton("start", &map->gameObject(), {0, 300}, {140, 140}, &back);
  input.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
  input.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(resume.click, 2);
  EXPECT_EQ(back.click, 0);
  // Once resume is gone too, neither pause nor resume is shown and Escape falls through to the
  // back button.
  rb->gameObject().setActive(false);
  input.handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
  input.handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(back.click, 1);
  EXPECT_EQ(resume.click, 2);
  sb->gameObject().setActive(false);
}

TEST_F(InputTest, AKeyHeldBeforeItsButtonShowsPressesItWhenItDoes) {
  // Gas held through a loading screen or a menu drives once the button is on screen; a key
  // let go before then presses nothing.
  InputSystem input(true);
  Counts gas, boost;
  Button* g = makeButton("gas", &canvas->gameObject(), {600, -300}, {200, 200}, &gas);
  Button* b = makeButton("turbo", &canvas->gameObject(), {300, -300}, {200, 200}, &boost);
  g->gameObject().setActive(false);
  b->gameObject().setActive(false);
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT));
  // Space goes down and up while turbo is hidden, so by the time turbo shows there is no held key
  // left to press it.
  input.handleEvent(key(SDL_KEYDOWN, SDLK_SPACE));
  input.handleEvent(key(SDL_KEYUP, SDLK_SPACE));
  input.beginFrame();
  EXPECT_EQ(gas.down, 0);
  g->gameObject().setActive(true);
  b->gameObject().setActive(true);
  // beginFrame is where a key that is still down finds a button that has come on screen since. The
  // call before it, with both buttons hidden, had to press nothing.
  input.beginFrame();
  EXPECT_TRUE(g->held());
  EXPECT_EQ(gas.down, 1);
  EXPECT_FALSE(b->held());
  input.beginFrame();
  EXPECT_EQ(gas.down, 1) << "pressed once";
  input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT));
  EXPECT_FALSE(g->held());
  EXPECT_EQ(gas.up, 1);
  // After the key up the hold is forgotten, so another frame must not press gas again.
  input.beginFrame();
  EXPECT_EQ(gas.down, 1);
  EXPECT_EQ(boost.down, 0);

  // Held from the screen before: the gas it pressed goes with that screen, and the next
  // screen's gas is pressed while the key is still down.
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT));
  // When the button is already shown the key event presses it at once, without waiting for
  // beginFrame.
  EXPECT_EQ(gas.down, 2);
  // The button is destroyed while the key holds it, and a frame passes before another of the same
  // name is made. The input must not keep hold of the old one.
  destroy(&g->gameObject());
  frame();
  // The new button has its own counts, so its press can't be confused with the two on the old one.
  Counts next;
  Button* g2 = makeButton("gas", &canvas->gameObject(), {600, -300}, {200, 200}, &next);
  input.beginFrame();
  EXPECT_TRUE(g2->held());
  input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT));
  EXPECT_FALSE(g2->held());
  EXPECT_EQ(next.down, 1);
}

TEST_F(InputTest, PanelKeysAndEnterOnTheMainButton) {
  InputSystem input(true);
  // A tap is a whole press with no frame in between.
  auto tap = [&](SDL_Keycode k) {
    input.handleEvent(key(SDL_KEYDOWN, k));
    input.handleEvent(key(SDL_KEYUP, k));
  };
  // A results panel: Enter with nothing focused presses Next, held until the key comes up.
  Counts restart, home, next;
  makeButton("restart", &canvas->gameObject(), {-300, 0}, {200, 100}, &restart);
  makeButton("menu", &canvas->gameObject(), {0, 0}, {200, 100}, &home);
  Button* nb = makeButton("next", &canvas->gameObject(), {300, 0}, {200, 100}, &next);
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_TRUE(nb->held());
  // The button is held from the key down, but the click comes with the key up.
  EXPECT_EQ(next.click, 0);
  input.handleEvent(key(SDL_KEYUP, SDLK_RETURN));
  EXPECT_EQ(next.click, 1);
  EXPECT_EQ(ui->focused(), nullptr);
  // R, G and N press restart, menu and next. Next ends at two clicks because Enter gave it the
  // first.
  tap(SDLK_r);
  tap(SDLK_g);
  tap(SDLK_n);
  EXPECT_EQ(restart.click, 1);
  EXPECT_EQ(home.click, 1);
  EXPECT_EQ(next.click, 2);

  // A pop-up over the garage's Play button: Enter does not reach under it, Escape closes it.
  for (const char* n : {"restart", "menu", "next"}) findObject(n)->setActive(false);
  Counts play, close, pause;
  makeButton("startgame", &canvas->gameObject(), {600, -400}, {300, 120}, &play);
  // Pause exists but is hidden, so Escape below has a candidate it must pass over in favour of
  // close.
  makeButton("pausebutton", &canvas->gameObject(), {-800, 450}, {80, 80}, &pause)->gameObject().setActive(false);
  // At 1920x1080 the pop-up covers the whole reference canvas, startgame included. Its image is
  // half transparent and blocks all the same.
  RectTransform* popup = makeRect("popupad", &canvas->gameObject(), {0.5f, 0.5f}, {}, {1920, 1080});
  popup->gameObject().addComponent<Image>()->color = {0, 0, 0, 0.5f};
  makeButton("close", &popup->gameObject(), {300, 200}, {80, 80}, &close);
  tap(SDLK_RETURN);
  EXPECT_EQ(play.click, 0);
  // Nothing to press: Enter shows the focus instead, and the focus skips what the pop-up hides.
  ASSERT_NE(ui->focused(), nullptr);
  EXPECT_EQ(ui->focused()->gameObject().name, "close");
  EXPECT_EQ(ui->focusableButtons().size(), 1u);
  // The Enter above left the focus on close. It is cleared so that Escape, and the last Enter, are
  // tried with nothing focused.
  ui->setFocus(nullptr);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(close.click, 1);
  EXPECT_EQ(pause.click, 0);
  // Close just counts its click, so the pop-up is hidden by hand. With it gone the same Enter
  // reaches startgame.
  popup->gameObject().setActive(false);
  tap(SDLK_RETURN);
  EXPECT_EQ(play.click, 1);
}

TEST_F(InputTest, ButtonsOffScreenTakeNeitherFocusNorEnter) {
  InputSystem input(true);
  // A strip of offers one screen wide each: only the one on show may be bought by keys.
  Counts here, next;
  GameObject* strip = &makeRect("strip", &canvas->gameObject(), {0.5f, 0.5f}, {}, {1920, 1080})->gameObject();
  Button* shown = makeButton("buyitem", strip, {0, -300}, {300, 100}, &here);
  // The canvas is 1920 wide with its middle at 960, so this button's middle is at 2880 and its
  // left edge at 2730, well past the right side. Both offers share a name, so the name alone can't
  // tell which one is meant.
  makeButton("buyitem", strip, {1920, -300}, {300, 100}, &next);
  std::vector<Button*> focusable = ui->focusableButtons();
  ASSERT_EQ(focusable.size(), 1u);
  EXPECT_EQ(focusable[0], shown);
  shown->gameObject().setActive(false);
  EXPECT_TRUE(ui->focusableButtons().empty());
  // With the visible offer hidden, Enter must neither buy the one off screen nor put the focus on
  // it.
  input.handleEvent(key(SDL_KEYDOWN, SDLK_RETURN));
  input.handleEvent(key(SDL_KEYUP, SDLK_RETURN));
  EXPECT_EQ(next.click, 0);
  EXPECT_EQ(ui->focused(), nullptr);
}

TEST(InputBindingsFile, OverridesAndErrors) {
  InputBindings b = InputBindings::defaults();
  std::string error;
  ASSERT_TRUE(b.applyJson(R"({"keyboard": {"gas": ["K"]}, "gamepad": {"shoot": ["y", "righttrigger"]}})", "c.json", &error))
      << error;
  EXPECT_EQ(b.buttonsForKey(SDLK_k), std::vector<std::string>{"gas"});
  // A list in the file replaces the default list for that button and isn't added to it: Right no
  // longer drives gas.
  EXPECT_TRUE(b.buttonsForKey(SDLK_RIGHT).empty());
  EXPECT_EQ(b.buttonsForKey(SDLK_LSHIFT), std::vector<std::string>{"turbo"});  // untouched lists stay
  auto trigger = b.buttonsForPad("righttrigger");
  // One control may serve several buttons: shoot now shares the right trigger with the button that
  // has it by default.
  EXPECT_EQ(trigger.size(), 2u);

  struct Bad {
    const char* text;
    const char* expected;
  } bad[] = {
      {R"({"keyboard": {"gas": ["NoSuchKey"]}})", "field \"keyboard.gas\": unknown key \"NoSuchKey\""},
      {R"({"gamepad": {"gas": ["trigger"]}})", "field \"gamepad.gas\": unknown gamepad control"},
      {R"({"keyboard": {"gas": "D"}})", "field \"keyboard.gas\": must be a list"},
      {R"([1])", "must be an object"},
  };
  for (auto& c : bad) {
    // b still carries the overrides from above, so the copy shows that a refused file keeps
    // earlier changes and doesn't reset to the defaults.
    InputBindings before = b;
    EXPECT_FALSE(b.applyJson(c.text, "c.json", &error)) << c.text;
    EXPECT_NE(error.find("c.json"), std::string::npos);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(b.keyboard, before.keyboard);  // nothing half applied
  }
}

TEST(InputBindingsFile, ControlsThatAreNoFileFallBackToTheDefaults) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("dravolt-controls-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Reading this to its end would never finish. The link is judged by its target, hence "character
  // device" in the message.
  fs::create_symlink("/dev/zero", dir / "zero.json");
  // Nothing opens the other end, so a plain blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  fs::create_directory(dir / "folder.json");
  {
    std::ofstream big(dir / "big.json");
    // Valid JSON followed by spaces, 16 bytes over the limit, so the size is the one reason to
    // refuse it. The block closes the stream, which puts everything on disk before the file is
    // read.
    big << "{\"keyboard\": {}}" << std::string(kReadLimit, ' ');
  }
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {{"zero.json", "character device"}, {"fifo.json", "a FIFO"}, {"folder.json", "a folder"},
               {"big.json", "limit of 4 MiB"}};
  for (const auto& c : cases) {
    InputBindings b = InputBindings::defaults();
    std::string error;
    EXPECT_FALSE(b.applyFile((dir / c.name).string(), &error)) << c.name;  // returns at once, no hang
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(b.keyboard, InputBindings::defaults().keyboard);
  }
  std::string error;
  InputBindings b = InputBindings::defaults();
  EXPECT_TRUE(b.applyFile((dir / "missing.json").string(), &error)) << "a missing file is no error";
  // remove_all deletes the link itself and doesn't follow it to the device.
  fs::remove_all(dir);
}

TEST(InputBindingsFile, AnUnknownButtonIsNamedInAWarning) {
  std::vector<std::string> warnings;
  log::setQuiet(true);
  // The listener refers to the local vector, so it is taken off again before the test ends. It
  // copies the text because a string_view doesn't own its characters.
  log::setListener([&](log::Level level, std::string_view text) {
    if (level >= log::Level::Warning) warnings.emplace_back(text);
  });
  InputBindings b = InputBindings::defaults();
  std::string error;
  // A button name that isn't known doesn't refuse the file: applyJson succeeds, and the typo shows
  // up just as a warning.
  EXPECT_TRUE(b.applyJson(R"({"keyboard": {"gas": ["K"], "jumpp": ["J"]}})", "c.json", &error)) << error;
  log::setListener(nullptr);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("\"jumpp\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("c.json"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace dv::test
