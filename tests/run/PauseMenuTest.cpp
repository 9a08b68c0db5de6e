// The pause and failure menus on a real level: the four roles, resume, the ways out of the
// level and the loading display.
#include <functional>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/PanelHint.h"
#include "scenes/PauseMenuUi.h"
#include "services/AdvertDispatcher.h"
#include "run/RunKeys.h"

namespace dv::test {
namespace {

// Drives the menus by direct calls and by button clicks, then checks the run flags, the event
// report, the drawn text and the stored values. openLevel() has to come before a test uses car or
// menu, because it loads the level and looks both up; after a later scene load they must be looked
// up again. Tests that check advert purposes or the advert route create the dispatcher first, in
// the persistent scene, so one dispatcher serves several level loads.
class PauseMenuTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The garage is a stub that builds nothing and counts its loads. It is registered after the
    // base SetUp, which creates the engine.
    engine->scenes().registerScene(scenes::kGarage, [this](SceneBuild&) { ++garageLoads; });
  }
  void TearDown() override {
    // An open menu leaves both values at 0 and the base SetUp does not touch them, so without this
    // the next test would begin with game time stopped.
    Time::setTimeScale(1);
    AudioListener::setVolume(1);
    RunTest::TearDown();
  }
  void openLevel() {
    // ASSERT macros need a function returning void, so the menu is handed over through the field.
    startLevel();
    menu = findObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->titleText, nullptr);
  }
  /// An advert dispatcher that outlives the level, in a build without an advert network.
  AdvertDispatcher* dispatcher() {
    GameObject* o = engine->scenes().persistentScene().createObject("ads");
    return o->addComponent<AdvertDispatcher>();
  }
  // A null pointer counts as not shown, so a true result also proves that the object exists.
  static bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
  // With an empty key the type alone decides; otherwise the field must also equal value, and a
  // missing field reads as an empty string.
  static int events(const std::string& type, const std::string& key = "", const std::string& value = "") {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == type && (key.empty() || e.value(key, "") == value)) ++n;
    return n;
  }
  /// Runs frames until the garage has been entered (or a limit).
  void untilGarage() {
    // 600 frames are ten seconds at 1/60. The loop ends quietly at the limit, so the caller checks
    // the scene name itself.
    for (int i = 0; i < 600 && engine->scenes().activeSceneName() != scenes::kGarage; ++i) frames(1);
  }

  PauseMenu* menu = nullptr;
  int garageLoads = 0;
};

TEST_F(PauseMenuTest, EachRoleStopsTheGameAndShowsItsButtons) {
  struct Role {
    const char* name;
    std::function<void(PauseMenu&)> open;
    const char* title;
    bool failure;
    // The purpose expected once the menu is open. The loop first resets it to NextLevel, so the
    // failure rows prove that the menu wrote it and the pause row that it did not.
    AdvertPurpose advert;
  };
  const std::vector<Role> roles = {
      {roles::kPause, [](PauseMenu& m) { m.pause(); }, "Paused", false, AdvertPurpose::NextLevel},
      {roles::kFlipped, [](PauseMenu& m) { m.flippedMenu(); }, texts::kFlippedTitle, true, AdvertPurpose::Flipped},
      {roles::kTooSlow, [](PauseMenu& m) { m.tooSlowMenu(); }, texts::kTooSlowTitle, true, AdvertPurpose::Flipped},
      {roles::kFuel, [](PauseMenu& m) { m.fuelMenu(); }, texts::kOutOfFuelTitle, true, AdvertPurpose::Fuel},
  };
  AdvertDispatcher* ads = dispatcher();
  for (const Role& r : roles) {
    SCOPED_TRACE(r.name);
    report::clear();
    openLevel();
    ads->purpose = AdvertPurpose::NextLevel;  // the pause role leaves the purpose alone
    gameSeconds(0.5);
    // The sound must be running first, or the isPaused() check below would prove nothing about the
    // menu.
    ASSERT_TRUE(car->engine->isPlaying());
    // The player holds brake, boost and shoot while the menu opens.
    car->brakeDown = car->turboDown = car->shootDown = true;
    // Three opens must count as one: the event count of 1 below holds only if the second and third
    // calls report nothing.
    for (int i = 0; i < 3; ++i) {
      r.open(*menu);  // the car may ask again while the menu is open
      frames(2);
    }
    EXPECT_EQ(events(keys::kMenuEvent, keys::kRoleField, r.name), 1);
    EXPECT_EQ(report::events().back().value(keys::kTitleField, ""), r.title);
    EXPECT_EQ(menu->titleText->text, r.title);
    EXPECT_EQ(ads->purpose, r.advert);
    EXPECT_TRUE(menu->runStats->paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    // Paused, not stopped: the resume test expects both sources to play again straight after the
    // click.
    EXPECT_TRUE(car->engine->isPaused());
    EXPECT_TRUE(car->backgroundSource->isPaused());
    EXPECT_TRUE(shown(menu->menuPanel));
    EXPECT_EQ(shown(menu->advertButton), r.failure);
    EXPECT_EQ(shown(menu->resumeButton), !r.failure);
    for (GameObject* hidden : {menu->pauseButton, menu->gas, menu->rotateRight, menu->rotateLeft})
      EXPECT_FALSE(shown(hidden)) << hidden->name;
    for (const char* name : {"restart", "menu", "exit"}) EXPECT_NE(findActiveButton(name), nullptr) << name;
    // This level has no advert network: the continue button shows, drawn inactive.
    if (r.failure) {
      EXPECT_FALSE(menu->advertButton->getComponent<Button>()->usable());
    }
    EXPECT_EQ(findActiveButton("resumebutton") != nullptr, !r.failure);
    // Null in each role, for two reasons: pause hides the button, while the failure menus show it
    // but leave it unusable.
    EXPECT_EQ(findActiveButton("adbutton"), nullptr);
    // Opening the menu must not release the held inputs or clear the boost and shoot flags.
    EXPECT_TRUE(car->brakeDown && car->turboDown && car->shootDown);
    EXPECT_TRUE(car->isBoosting && car->shootNow);
    if (std::string(r.name) == roles::kFlipped) {
      EXPECT_FLOAT_EQ(car->flippedTimeLeft, 6);
    }
  }
}

TEST_F(PauseMenuTest, AFailureMenuWithoutAVideoToShowSaysSoInsteadOfOfferingIt) {
  openLevel();
  gameSeconds(0.5);
  menu->fuelMenu();
  auto* hinter = findObjectOfType<PanelHint>();
  ASSERT_NE(hinter, nullptr);
  bool videos = true;
  // The local is captured by reference, so changing it changes the next answer without setting the
  // callback again. No frame may run after the test body returns, when the local is gone.
  hinter->advertsAvailable = [&videos] { return videos; };
  frames(1);
  EXPECT_EQ(hinter->hint->text, texts::kFuelHint);
  videos = false;
  frames(1);
  EXPECT_EQ(hinter->hint->text, hinter->noAdvertsText);
  // An empty text would also pass the comparison above, so it is ruled out here.
  EXPECT_NE(std::string(hinter->noAdvertsText), "");
}

TEST_F(PauseMenuTest, PauseButtonThenResumeButtonBringsTheRunBack) {
  openLevel();
  gameSeconds(0.5);
  // 3 differs from the 10 expected after resuming, so the later check proves that resume sets this
  // timer.
  car->slowTimeLeft = 3;
  ASSERT_NE(findActiveButton("pausebutton"), nullptr);
  findActiveButton("pausebutton")->click();
  frames(1);
  ASSERT_TRUE(menu->runStats->paused);
  double stopped = Time::time();
  frames(30);
  EXPECT_DOUBLE_EQ(Time::time(), stopped);
  ASSERT_NE(findActiveButton("resumebutton"), nullptr);
  // No frame runs between this click and the checks, so resume has to do its work inside the
  // click.
  findActiveButton("resumebutton")->click();
  EXPECT_FALSE(menu->runStats->paused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_FLOAT_EQ(car->slowTimeLeft, 10);
  EXPECT_FALSE(shown(menu->menuPanel));
  for (GameObject* back : {menu->pauseButton, menu->gas, menu->rotateRight, menu->rotateLeft})
    EXPECT_TRUE(shown(back)) << back->name;
  EXPECT_TRUE(car->engine->isPlaying());
  EXPECT_TRUE(car->backgroundSource->isPlaying());
  EXPECT_EQ(events(keys::kMenuEvent, keys::kRoleField, roles::kPause), 1);
  EXPECT_EQ(events(keys::kResumeEvent), 1);
  // Pausing again is a new opening.
  menu->pause();
  // The count rises only because resume closed the first opening.
  EXPECT_EQ(events(keys::kMenuEvent, keys::kRoleField, roles::kPause), 2);
}

// Presses 1 to 4 store 1 to 4 and skip the advert, press 5 wraps the count to 0 and takes it, and
// press 6 stores 1 again. The count lives in the preferences, so it survives the scene loads in
// between.
TEST_F(PauseMenuTest, EveryFifthReturnToTheGarageGoesThroughTheAdvert) {
  dispatcher();
  // Each press: stored count afterwards, and whether it went through the advert.
  const std::vector<std::pair<int, bool>> presses = {{1, false}, {2, false}, {3, false}, {4, false},
                                                     {0, true},  {1, false}};
  int banked = 0;
  for (size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "press " << i + 1);
    report::clear();
    if (i == 0)
      openLevel();
    else {
      // The first round registered this level, so later rounds load it by name. That builds a new
      // car and menu, hence the lookups.
      engine->scenes().loadSceneNow("Level1.7");
      frames(1);
      car = findObjectOfType<CarController>();
      menu = findObjectOfType<PauseMenu>();
    }
    car->runStats->money = 7;
    banked += 7;
    menu->pause();
    menu->menu();
    // The default of -1 tells a missing key from the 0 stored by the fifth press.
    EXPECT_EQ(PreferenceStore::instance().getInt(keys::kAdPerClickCount, -1), presses[i].first);
    EXPECT_EQ(events("advert", "purpose", "ReturnToGarage"), presses[i].second ? 1 : 0);
    untilGarage();
    EXPECT_EQ(engine->scenes().activeSceneName(), scenes::kGarage);
    EXPECT_EQ(garageLoads, static_cast<int>(i) + 1);
    // Each round adds 7, so the sixth expects 42; a run banked twice or not at all would break the
    // total.
    EXPECT_EQ(SaveFile(keys::kSaveFile).loadInt(keys::kMoneyAmount, 0), banked);
  }
}

TEST_F(PauseMenuTest, LoadingShowsItsProgressWhileTheGameIsStopped) {
  // Progress 0.9 counts as complete: 0.45 / 0.9 gives 50 %, and 1.0, which would come to 111 %, is
  // capped at 100 %.
  EXPECT_EQ(PauseMenu::loadingText(0.45f), "Loading 50 %");
  EXPECT_EQ(PauseMenu::loadingText(0.9f), "Loading 100 %");
  EXPECT_EQ(PauseMenu::loadingText(1.0f), "Loading 100 %");
  EXPECT_EQ(PauseMenu::loadingText(0), "Loading 0 %");
  EXPECT_FLOAT_EQ(PauseMenu::loadingValue(0.45f), 0.5f);

  openLevel();
  menu->fuelMenu();
  frames(1);
  ASSERT_NE(findActiveButton("restart"), nullptr);
  int loads = 0;
  // Hooked up after the level has loaded, so only loads caused by the restart are counted.
  engine->scenes().onSceneLoaded([&loads](Scene&) { ++loads; });
  findActiveButton("restart")->click();
  menu->restart();  // a second press while it loads starts nothing more
  std::vector<float> values;
  std::vector<std::string> texts;
  GameObject* overlay = menu->loadingScreen;
  Scene* old = engine->scenes().activeScene();
  // What each frame draws, the last one before the new level replaces this one included.
  auto graphics = Graphics::createHeadless(320, 180);
  ASSERT_NE(graphics, nullptr);
  RenderSystem render(*graphics, *engine);
  render.addPostRenderHook([&] {
    // The scene test comes first because overlay, slider and text belong to the old level and must
    // not be touched once it is replaced.
    if (engine->scenes().activeScene() == old && shown(overlay)) {
      values.push_back(menu->slider->value);
      texts.push_back(menu->progressText->text);
    }
  });
  for (int i = 0; i < 200 && engine->scenes().activeScene() == old; ++i) frames(1);
  EXPECT_NE(engine->scenes().activeScene(), old);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Level1.7");
  // Guards front() and back() below, and growth needs at least two samples.
  ASSERT_GE(values.size(), 2u);
  for (size_t i = 0; i < values.size(); ++i) {
    // The slider holds progress divided by 0.9, so multiplying gives back what loadingText()
    // takes: 0.5 becomes 0.45 and reads 50 %.
    EXPECT_EQ(texts[i], PauseMenu::loadingText(values[i] * 0.9f));
    if (i) {
      EXPECT_GE(values[i], values[i - 1]);
    }
  }
  EXPECT_GT(values.back(), values.front());
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_EQ(texts.back(), "Loading 100 %");
  // Gives a second load, had one been queued, time to show up in the count.
  frames(5);
  EXPECT_EQ(loads, 1);
}

TEST_F(PauseMenuTest, GarageButtonWithoutAGarageSceneLogsAndStays) {
  std::vector<std::string> errors;
  // The listener writes into a local, so it is taken off again before the final checks.
  log::setListener([&](log::Level level, std::string_view text) {
    if (level >= log::Level::Warning) errors.emplace_back(text);
  });
  LevelData d;
  d.scene = "Level1.9";
  d.terrain.hillHeight = 0;
  d.generateSurface();
  // A build with levels only: no garage registered.
  engine.reset();
  // The old engine is already destroyed here; a plain assignment would construct the new one while
  // the old still lived.
  engine = std::make_unique<Engine>();
  engine->addSystem(&physics);
  registerLevelScene(*engine, d);
  engine->scenes().loadSceneNow("Level1.9");
  frames(1);
  auto* m = findObjectOfType<PauseMenu>();
  ASSERT_NE(m, nullptr);
  m->pause();
  m->menu();
  m->exit();
  frames(10);
  log::setListener(nullptr);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Level1.9");
  // A way out that leads nowhere must leave the run paused.
  EXPECT_TRUE(m->runStats->paused);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find(scenes::kGarage), std::string::npos);
}

}  // namespace
}  // namespace dv::test
