// The results panel: the finish event, filling and reading the labels, chained slides and
// counters on real time, and the number formats.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/RunStats.h"
#include "scenes/LevelBuild.h"
#include "scenes/ResultsUi.h"
#include "world/ButtonSlideAnimation.h"
#include "world/CountAnimation.h"
#include "world/ScoreUiCount.h"

namespace dv::test {

// The tests build the results panel in a bare scene and drive it through `levelFinished`, which
// carries time, kills and money in that order. Raising the event shows the panel at once, and a
// frame later the labels have been read into their counters. From there slides and counters run as
// a chain, a row's counter holding back the next row. The engine is stepped by hand at a sixtieth
// of a second, so a wait is a number of frames.
class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("Level1.4", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("Level1.4");
    Scene& s = scene();
    runStats = s.createObject("run")->addComponent<RunStats>();
    // Counted before the panel exists, so the tests can tell the panel's own handler from any that
    // RunStats already had.
    handlersBefore = runStats->levelFinished.size();
    LevelBuild b(s);
    b.runStats = runStats;
    b.canvas = s.createObject("Canvas");
    b.canvas->addComponent<Canvas>();
    b.canvas->addComponent<RectTransform>()->stretch();
    pause = s.createObject("pausebutton", b.canvas);
    // Has to be in the map before `buildResultsUi` runs, since the finish event is expected to
    // hide this button.
    b.buttons["pausebutton"] = pause;
    score = buildResultsUi(b);
    frames(1);  // the score counter starts and registers
  }
  void TearDown() override {
    // The time scale is set through a static call and some tests end with it at 0, so it is put
    // back for the next one.
    Time::setTimeScale(1);
    engine.reset();
  }
  Scene& scene() { return *engine->scenes().activeScene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  // The helpers below use the result without a null check, so the name must be that of an element
  // under the panel.
  GameObject* part(const char* name) { return score->levelCompleted->findDescendant(name); }
  ButtonSlideAnimation* slideOf(const char* name) { return part(name)->getComponent<ButtonSlideAnimation>(); }
  CountAnimation* counterOf(Text* t) { return t->gameObject().getComponent<CountAnimation>(); }
  Vec2 at(const char* name) { return part(name)->getComponent<RectTransform>()->anchoredPosition; }

  std::unique_ptr<Engine> engine;
  ScoreUiCount* score = nullptr;
  GameObject* pause = nullptr;
  RunStats* runStats = nullptr;
  size_t handlersBefore = 0;
};

TEST_F(ResultsTest, FinishShowsThePanelAndCountsUpEvenWhenTheGameIsStopped) {
  ASSERT_EQ(runStats->levelFinished.size(), handlersBefore + 1);
  EXPECT_FALSE(score->levelCompleted->activeSelf());
  Time::setTimeScale(0);  // paused game: the panel runs on real time
  // Kept to prove at the end that the whole sequence ran while game time stood still.
  double gameTime = Time::time();
  runStats->levelFinished.raise(95, 12, 480);
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_TRUE(score->levelCompleted->activeSelf());
  // Shown: every element waits at its starting place; the title is already under way.
  EXPECT_EQ(at("Timerow").x, -1000);
  EXPECT_EQ(at("Killsrow").x, 1000);
  EXPECT_EQ(at("next").y, -500);
  EXPECT_EQ(at("title"), (Vec2{0, 500}));
  EXPECT_TRUE(slideOf("title")->actNow);

  frames(1);  // labels filled and read back one frame later
  CountAnimation* time = counterOf(score->totalTime);
  CountAnimation* kills = counterOf(score->totalKills);
  CountAnimation* money = counterOf(score->totalMoney);
  EXPECT_FLOAT_EQ(time->originalValue, 95);
  EXPECT_FLOAT_EQ(kills->originalValue, 12);  // written as "12.00"
  EXPECT_FLOAT_EQ(money->originalValue, 480);
  for (Text* t : {score->totalTime, score->totalKills, score->totalMoney}) EXPECT_EQ(t->text, "0");
  EXPECT_TRUE(slideOf("Moneyrow")->actNow);

  // Each row waits for the one before, counter included.
  int guard = 0;
  while (!time->actNow && guard++ < 600) frames(1);
  ASSERT_TRUE(time->actNow);
  EXPECT_EQ(at("Timerow"), slideOf("Timerow")->restingPosition());
  EXPECT_EQ(at("Killsrow").x, 1000);
  // The loops share one guard, so together they get about 600 frames (ten seconds) and a stuck
  // chain fails instead of hanging. The position is checked before each step, because the kills
  // row may leave as soon as the time counter ends.
  while (!time->endedAnimation && guard++ < 600) {
    EXPECT_EQ(at("Killsrow").x, 1000);
    frames(1);
  }
  EXPECT_EQ(score->totalTime->text, "95");
  EXPECT_TRUE(slideOf("Timerow")->endedAnimation);

  while (!money->actNow && guard++ < 600) frames(1);
  EXPECT_EQ(at("Moneyrow").x, slideOf("Moneyrow")->restingPosition().x);
  // The money counter has only just started, so the buttons must still be at their starting
  // height.
  EXPECT_EQ(at("restart").y, -500);
  int countFrames = 0;
  // Counts the frames the money counter needs: 480 / 350 is 1.37 s, about 82 frames, and the check
  // allows two frames either way.
  while (!money->endedAnimation && guard++ < 600) {
    frames(1);
    ++countFrames;
  }
  // 480 at 350 a second of real time: about 1.4 s.
  EXPECT_NEAR(countFrames / 60.0, 480.0 / 350.0, 2.0 / 60);
  EXPECT_EQ(score->totalMoney->text, "480");
  EXPECT_EQ(score->totalKills->text, "12");
  // A finished counter switches itself off.
  EXPECT_FALSE(money->enabled());

  frames(60);  // the buttons follow one after another
  for (const char* b : {"restart", "menu", "next"}) {
    EXPECT_TRUE(slideOf(b)->endedAnimation) << b;
    EXPECT_EQ(at(b), slideOf(b)->restingPosition()) << b;
    EXPECT_NE(part(b)->getComponent<Button>(), nullptr) << b;
  }
  EXPECT_EQ(at("title"), (Vec2{0, -128}));
  EXPECT_EQ(Time::time(), gameTime);  // no game time went by
}

TEST_F(ResultsTest, DisablingRemovesTheHandler) {
  // Disabling must take off exactly the handler the panel added, so a later finish event leaves
  // the panel hidden.
  score->setEnabled(false);
  EXPECT_EQ(runStats->levelFinished.size(), handlersBefore);
  runStats->levelFinished.raise(1, 1, 1);
  EXPECT_FALSE(score->levelCompleted->activeSelf());
}

TEST_F(ResultsTest, RemovingThePanelTakesItsHandlerOffTheRun) {
  engine->scenes().registerScene("next", [](SceneBuild&) {});
  // A Ref turns false once its object is gone, so it can be tested after the scene change where
  // the raw pointer would dangle.
  Ref<RunStats> stats(runStats);
  ScoreUiCount* panel = score;
  // The panel goes before the run stats of its scene: it takes its handler off them.
  panel->gameObject().scene().destroy(&panel->gameObject());
  frames(1);
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->levelFinished.size(), handlersBefore);
  engine->scenes().loadSceneNow("next");
  EXPECT_FALSE(stats);
}

class CounterTest : public ResultsTest {
 protected:
  // Makes a separate counter for the given text and runs one frame so that it has started before
  // the test calls it. `label` is replaced on each call and belongs to the newest counter.
  CountAnimation* counter(const char* shows) {
    GameObject* o = scene().createObject("count");
    label = o->addComponent<Text>();
    label->setText(shows);
    auto* c = o->addComponent<CountAnimation>();
    frames(1);
    return c;
  }
  Text* label = nullptr;
};

TEST_F(CounterTest, EndsAtOnceWhenAlreadyThereOrPast) {
  struct Case { const char* shows; float startAt; const char* ends; };
  for (Case c : {Case{"0.04", 0, "0"}, Case{"10", 1000, "10"}, Case{"7", 7, "7"}}) {
    CountAnimation* a = counter(c.shows);
    a->getNumber();
    EXPECT_EQ(label->text, "0");
    // Despite its name this field is where counting starts; the end is the number read from the
    // label. Starting at 1000 with "10" on the label is already past the end, so the counter
    // finishes on "10" instead of running on.
    a->targetValue = c.startAt;
    a->count();
    frames(1);
    EXPECT_TRUE(a->endedAnimation) << c.shows;
    EXPECT_FALSE(a->enabled()) << c.shows;
    EXPECT_EQ(label->text, c.ends) << c.shows;
  }
}

TEST_F(CounterTest, CountsOnRealTimeAndEndsItsSlide) {
  GameObject* holder = scene().createObject("holder");
  holder->setActive(false);  // set up before it wakes, as the panel is
  holder->addComponent<RectTransform>()->anchoredPosition = {0, 100};
  auto* s = holder->addComponent<ButtonSlideAnimation>();
  s->slideFrom = SlideFrom::Right;
  GameObject* o = scene().createObject("value", holder);
  label = o->addComponent<Text>();
  label->setText("70");
  auto* c = o->addComponent<CountAnimation>();
  // Waking the holder after `slideFrom` is set makes the slide start from the right: x becomes
  // 1000 while y stays at 100.
  holder->setActive(true);
  frames(1);
  EXPECT_EQ(holder->getComponent<RectTransform>()->anchoredPosition, (Vec2{1000, 100}));
  // The number has to be read before the slide runs, because the slide starts the counter by
  // itself on arrival.
  c->getNumber();
  s->animate();
  Time::setTimeScale(0);
  frames(15);  // 1000 at 4000 a second: there after a quarter of a second
  EXPECT_TRUE(c->actNow);
  // The slide has arrived but does not count as ended until the counter below it is done, which is
  // what makes the next row wait.
  EXPECT_FALSE(s->endedAnimation);
  // 70 / 350 is 0.2 s, or 12 frames; the extra one allows for rounding.
  frames(13);  // 70 at 350 a second takes 0.2 s
  EXPECT_EQ(label->text, "70");
  EXPECT_TRUE(s->endedAnimation);
}

TEST_F(CounterTest, TextThatIsNotANumberCountsToZero) {
  std::vector<std::string> lines;
  log::setListener([&](log::Level l, std::string_view t) {
    if (l >= log::Level::Warning) lines.emplace_back(t);
  });
  CountAnimation* a = counter("lots");
  a->getNumber();
  // The listener holds a reference to the local `lines`, so it must be removed before the test
  // returns.
  log::setListener(nullptr);
  EXPECT_EQ(a->originalValue, 0);
  EXPECT_EQ(lines.size(), 1u);
}

TEST(ResultsNumbers, FixedFormatsAndParsing) {
  EXPECT_EQ(CountAnimation::formatFixed(12, 2), "12.00");
  EXPECT_EQ(CountAnimation::formatFixed(95, 0), "95");
  EXPECT_EQ(CountAnimation::formatFixed(2.5, 0), "3");   // halves away from zero
  EXPECT_EQ(CountAnimation::formatFixed(-2.5, 0), "-3");
  EXPECT_EQ(CountAnimation::formatFixed(-0.2, 0), "0");  // never "-0"
  EXPECT_EQ(CountAnimation::formatFixed(1234.5, 2), "1234.50");

  // Outer spaces, thousands commas and a sign on either end are accepted, so "3-" reads as -3. A
  // space between sign and digits, a second point or a trailing letter makes the whole text
  // invalid; no leading part is returned.
  struct Case { const char* text; std::optional<double> value; };
  for (Case c : {Case{"12.00", 12}, Case{"  480 ", 480}, Case{"1,234.5", 1234.5}, Case{"-3", -3}, Case{"3-", -3},
                 Case{"+7", 7}, Case{".5", 0.5}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
                 Case{"1.2.3", std::nullopt}, Case{"- 3", std::nullopt}, Case{"12,00.5x", std::nullopt}}) {
    auto got = CountAnimation::parseNumber(c.text);
    // Stops the test on a mismatch, so both optionals are known to hold a value when they are
    // dereferenced below.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
  }
}

}  // namespace dv::test
