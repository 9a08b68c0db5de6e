#include "scenes/ResultsUi.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/RunKeys.h"
#include "run/LevelController.h"
#include "run/BestTimeBadge.h"
#include "run/PauseMenu.h"
#include "run/RunStars.h"
#include "scenes/LevelBuild.h"
#include "scenes/UiBuilders.h"
#include "services/Screenshots.h"
#include "services/ServiceKeys.h"
#include "world/ButtonSlideAnimation.h"
#include "world/CountAnimation.h"
#include "world/ScoreUiCount.h"

namespace dv {

namespace {

// Layout of the panel art (sprites/ui/results_panel.svg, 1000 x 800): stars on top, the
// ribbon for the title at y 130-215 from the top, the glass body from x 60 to 940 below it.
constexpr Vec2 kPanelSize{1000, 800};
constexpr Vec2 kRowSize{760, 110};  // sprites/ui/row_bg.svg: icon slot centred at (58, 52)
constexpr Vec2 kButtonSize{270, 100};
constexpr float kRowTop = 262, kRowGap = 12;

// The panel's sounds, by file name in the generated sounds folder.
constexpr const char* kSlideWhoosh = "slide_whoosh";
constexpr const char* kCountTick = "count_tick";

std::shared_ptr<Sprite> svg(const std::string& path) { return ui::art(path + ".svg"); }

ButtonSlideAnimation* slide(GameObject* o, SlideFrom from, ButtonSlideAnimation* after, AudioSource* whoosh) {
  auto* a = o->addComponent<ButtonSlideAnimation>();
  a->slideFrom = from;
  a->playWhenThisEnds = after;
  a->slidingAudioSource = whoosh;
  a->slidingClip = AudioClip::sound(kSlideWhoosh);
  return a;
}

struct Row {
  ButtonSlideAnimation* slide;
  Text* value;
  GameObject* row;
};

// A result line. Rows coming from the left hang on the panel's left edge by their right
// end, rows from the right on its right edge by their left end, so that both wait fully
// off screen (1000 units beyond that edge) until their turn.
Row resultRow(Scene& s, GameObject* panel, int index, const char* label, const std::string& icon, SlideFrom from,
              ButtonSlideAnimation* after, AudioSource* whoosh, AudioSource* tick) {
  float top = -(kRowTop + static_cast<float>(index) * (kRowSize.y + kRowGap));
  float left = (kPanelSize.x - kRowSize.x) / 2;
  bool fromLeft = from == SlideFrom::Left;
  Vec2 anchor = fromLeft ? Vec2{0, 1} : Vec2{1, 1};
  Vec2 pivot = fromLeft ? Vec2{1, 1} : Vec2{0, 1};
  float x = fromLeft ? left + kRowSize.x : -(left + kRowSize.x);
  std::string name = std::string(label) + "row";
  GameObject* row = ui::rect(s, panel, name, anchor, pivot, {x, top}, kRowSize);
  ui::image(row, svg("ui/row_bg"), false);

  GameObject* iconObj = ui::rect(s, row, name + "icon", {0, 1}, {0.5f, 0.5f}, {58, -52}, {80, 80});
  ui::image(iconObj, svg(icon), false)->preserveAspect = true;
  GameObject* labelObj = ui::rect(s, row, name + "label", {0, 0.5f}, {0, 0.5f}, {122, 0}, {300, 64});
  ui::text(labelObj, 44, TextAlign::MiddleLeft)->setText(label);
  GameObject* valueObj = ui::rect(s, row, name + "value", {1, 0.5f}, {1, 0.5f}, {-46, 0}, {330, 64});
  Text* value = ui::text(valueObj, 52, TextAlign::MiddleRight, Color::rgba8(246, 201, 69));
  value->setText("0");
  auto* counter = valueObj->addComponent<CountAnimation>();
  counter->countingAudioSource = tick;
  counter->countingAudioClip = AudioClip::sound(kCountTick);
  return {slide(row, from, after, whoosh), value, row};
}

ButtonSlideAnimation* panelButton(Scene& s, GameObject* panel, const std::string& name, const char* look,
                                  const char* icon, const char* label, float x, ButtonSlideAnimation* after,
                                  AudioSource* whoosh, std::function<void()> click) {
  GameObject* o = ui::rect(s, panel, name, {0.5f, 0}, {0.5f, 0}, {x, 44}, kButtonSize);
  ui::image(o, svg(std::string("ui/") + look), true);
  ui::button(o, std::move(click));
  // A slightly smaller icon leaves the longest label ("Restart") clear of the plate's rim.
  GameObject* iconObj = ui::rect(s, o, name + "icon", {0, 0.5f}, {0, 0.5f}, {12, 2}, {68, 68});
  ui::image(iconObj, svg(std::string("ui/") + icon), false)->preserveAspect = true;
  GameObject* l = ui::rect(s, o, name + "label", {0, 0.5f}, {0, 0.5f}, {84, 2}, {172, 70});
  ui::text(l, 34, TextAlign::MiddleCenter)->setText(label);
  return slide(o, SlideFrom::Bottom, after, whoosh);
}

}  // namespace

ScoreUiCount* buildResultsUi(LevelBuild& b) {
  Scene& s = b.scene;
  GameObject* canvas = b.canvas;
  if (!canvas) canvas = s.createObject("Canvas");

  // Hidden from the start: its elements wake (and take their starting places) when the
  // panel is first shown.
  GameObject* done = s.createObject("levelcompleted", canvas);
  done->setActive(false);
  done->addComponent<RectTransform>()->stretch();
  // A light veil over the run that also keeps presses off the driving controls below.
  ui::tint(done, Color{0.03f, 0.05f, 0.09f, 0.3f});
  auto* whoosh = done->addComponent<AudioSource>();
  whoosh->volume = 0.55f;
  auto* tick = done->addComponent<AudioSource>();
  tick->volume = 0.45f;

  GameObject* panel = ui::rect(s, done, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, kPanelSize);
  ui::image(panel, svg("ui/results_panel"), false);

  // The three stars over the ribbon: the time par's, the finish's (larger) and the kill par's.
  // Both listen for the finish on the canvas: the panel sleeps until it is shown.
  auto* stars = canvas->addComponent<RunStars>();
  const struct {
    float x, y, size;
  } starPlaces[3] = {{340, 57, 98}, {500, 43, 125}, {660, 57, 98}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& p = starPlaces[i];
    GameObject* star = ui::rect(s, panel, "star" + std::to_string(i + 1), {0.5f, 1}, {0.5f, 0.5f},
                                {p.x - kPanelSize.x / 2, -p.y}, {p.size, p.size});
    stars->stars[i] = ui::image(star, svg("ui/star"), false);
    stars->stars[i]->preserveAspect = true;
  }
  stars->runStats = b.runStats;
  stars->level = b.controller;
  stars->levelNumber = b.data.number;
  stars->parTime = b.data.parTime;
  stars->parKills = b.data.parKills;

  GameObject* title = ui::rect(s, panel, "title", {0.5f, 1}, {0.5f, 1}, {0, -128}, {600, 90});
  ui::text(title, 64, TextAlign::MiddleCenter)->setText("Level Complete");
  auto* titleSlide = slide(title, SlideFrom::Top, nullptr, whoosh);
  titleSlide->actWhenEnabled = true;

  Row time = resultRow(s, panel, 0, "Time", "ui/gauge_dial", SlideFrom::Left, titleSlide, whoosh, tick);
  Row kills = resultRow(s, panel, 1, "Kills", "zombies/enemy1/head", SlideFrom::Right, time.slide, whoosh, tick);
  Row money = resultRow(s, panel, 2, "Money", "ui/coin_icon", SlideFrom::Left, kills.slide, whoosh, tick);

  LevelController* controller = b.controller;
  PauseMenu* menu = b.menu;

  // The level's best time in the time row, between its label and the run's time; after a
  // new best, a button to race its ghost at once.
  auto* badge = canvas->addComponent<BestTimeBadge>();
  GameObject* bestObj = ui::rect(s, time.row, "besttime", {0, 0.5f}, {0, 0.5f}, {268, 0}, {200, 64});
  badge->label = ui::text(bestObj, 30, TextAlign::MiddleLeft, Color::rgba8(180, 226, 255));
  GameObject* race = ui::rect(s, time.row, keys::buttons::kRaceGhost, {0, 0.5f}, {0, 0.5f}, {450, 0}, {150, 70});
  ui::image(race, svg("ui/button_blue"), true);
  ui::button(race, [badge] { badge->race(); });
  GameObject* raceLabel = ui::rect(s, race, std::string(keys::buttons::kRaceGhost) + "label", {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {0, 2}, {140, 60});
  ui::text(raceLabel, 28, TextAlign::MiddleCenter)->setText(texts::kRaceGhost);
  badge->raceButton = race;
  badge->runStats = b.runStats;
  badge->menu = menu;
  badge->level = b.data.scene;
  auto* restart = panelButton(s, panel, keys::buttons::kRestart, "button_orange", "icon_restart", texts::kRestart, -290, money.slide,
                              whoosh, [menu] {
                                if (!menu) return;
                                menu->bankFinishedRun();
                                menu->restart();
                              });
  auto* home = panelButton(s, panel, keys::buttons::kGarage, "button_orange", "icon_home", texts::kGarage, 0, restart, whoosh, [menu] {
    if (menu) menu->menu();
  });
  panelButton(s, panel, keys::buttons::kNext, "button_green", "icon_next", texts::kNext, 290, home, whoosh,
              [controller, menu] {
                if (menu) menu->bankFinishedRun();
                if (controller) controller->next();
              });

  // A picture of the result, and handing it on.
  std::string pictureTitle = s.name();
  GameObject* camera = ui::rect(s, panel, keys::screenshots::kSaveButton, {0, 1}, {0.5f, 0.5f}, {120, -52}, {96, 96});
  ui::image(camera, svg("ui/icon_camera"), true)->preserveAspect = true;
  ui::button(camera, [pictureTitle] { Screenshots::get().saveScreenshot(pictureTitle); });
  GameObject* share = ui::rect(s, panel, keys::screenshots::kShareButton, {1, 1}, {0.5f, 0.5f}, {-120, -52}, {96, 96});
  ui::image(share, svg("ui/icon_share"), true)->preserveAspect = true;
  ui::button(share, [] { Screenshots::get().shareScreenshot(); });

  auto* score = canvas->addComponent<ScoreUiCount>();
  score->totalTime = time.value;
  score->totalKills = kills.value;
  score->totalMoney = money.value;
  score->levelCompleted = done;
  score->runStats = b.runStats;
  auto pause = b.buttons.find(keys::buttons::kPause);
  score->pauseButton = pause != b.buttons.end() ? pause->second : nullptr;
  return score;
}

void registerResultsUi() { LevelBuild::addStep("results", [](LevelBuild& b) { buildResultsUi(b); }); }

void preloadResultsSounds() {
  for (const char* name : {kSlideWhoosh, kCountTick}) AudioClip::sound(name);
}

}  // namespace dv
