/*
 * Sets up a level and keeps its progress, zombies, toasts and savings going. start() opens the
 * save file before it spawns the car, because the car reads its upgrades through this controller.
 * During the run the car steers it in return: it sets canSpawn, asks for toasts and hands its
 * earnings to bankScore(). Other code reaches the running level through current().
 */
#include "run/LevelController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "world/Levels.h"
#include "run/RunKeys.h"
#include "run/UiController.h"
#include "world/ObjectPooler.h"
#include "world/RunStats.h"

namespace dv {

std::function<void()> LevelController::playNextLevelAdvert;
std::function<void(long long)> LevelController::reportScore;

namespace {
LevelController* g_current = nullptr;
}

LevelController::LevelController() : saveFileName(keys::kSaveFile) {}
LevelController::~LevelController() {
  // Cleared only if it still points here, since the controller of a following level may already
  // have taken the place.
  if (g_current == this) g_current = nullptr;
}

LevelController* LevelController::current() { return g_current; }

void LevelController::start() {
  g_current = this;
  saveFile = std::make_unique<SaveFile>(saveFileName);
  pooler = ObjectPooler::instance;
  const char* missing = !pauseMenu ? "pause menu" : !uiController ? "driving controls (UiController)"
                      : !runStats  ? "run stats" : !slider ? "progress bar" : !pooler ? "object pooler" : nullptr;
  if (missing) {
    log::error("{}: the level controller has no {}; the level does not run", gameObject().scene().name(), missing);
    // Switched off because update() uses the slider, the run stats and the pooler without checking
    // them.
    setEnabled(false);
    return;
  }
  if (GameObject* music = findWithTag(tags::kAudio)) destroy(music);
  spawnCar();
  goal = gameObject().scene().findWithTag(tags::kGoal);
  if (goal) {
    // The car starts at x 0, so the goal's x is the whole distance: with the goal at 400, a car at
    // 100 fills a quarter of the bar.
    levelLength = goal->transform().position().x;
  } else {
    log::error("{}: the level has no object tagged \"{}\"", gameObject().scene().name(), tags::kGoal);
  }
}

void LevelController::spawnCar() {
  // carName is set before the car exists, as CarController::applyLoadout() builds its upgrade keys
  // from it.
  carName = saveFile->loadString(keys::kCarName, keys::kDefaultCar);
  player = resources::instantiate(templates::kCarPrefix + carName, {0, carSpawnHeight, -1}, 0, &gameObject().scene());
  if (!player) {
    log::error("no car template \"{}{}\": the level runs without a car", templates::kCarPrefix, carName);
  } else {
    auto* car = player->getComponent<CarController>();
    // The buttons and the pause menu were in the scene before the car, so they are told about it
    // here.
    uiController->car = car;
    pauseMenu->car = car;
  }
  report::analytics(gameObject().scene().name());
}

void LevelController::update() {
  // A level without a car (no template of the saved car) shows no progress.
  if (player && levelLength != 0) slider->value = player->transform().position().x / levelLength;
  spawnZombies();
}

void LevelController::spawnZombies() {
  // While canSpawn is false nextSpawn does not move, so a zombie that fell due during crawling
  // comes as soon as the car is moving again.
  if (!(Time::time() > nextSpawn && runStats->canSpawn)) return;
  int r = random::range(1, 3);
  // Set before the player test, so a level without a car also comes back here only once per
  // spawnRate.
  nextSpawn = static_cast<float>(Time::time()) + spawnRate;
  if (!player) return;
  Vec3 p = player->transform().position();
  pooler->spawnFromPool(pools::kZombies[r - 1], {p.x + spawnDistance, p.y + 40, 0}, 0);
}

void LevelController::bankScore(int money, int killedZombies, int playTime) {
  const std::pair<const char*, int> adds[] = {
      {keys::kMoneyAmount, money},
      {keys::kTotalMoneyAmount, money},
      {keys::kKilledZombies, killedZombies},
      {keys::kPlayTime, playTime}};
  // Adds to what is stored, with 0 for a total not saved yet. Calling this twice would count a run
  // twice; CarController::saveProgress() guards against that with its banked flag.
  for (const auto& [key, value] : adds) saveFile->saveInt(key, saturatingAdd(saveFile->loadInt(key, 0), value));
  // Banked money is on disk before the next scene is built: a game killed on the way keeps it.
  saveFile->sync();
  // Widened before adding, so large values cannot overflow the sum. 120 money, 9 kills and 60
  // seconds give 189 / 3 = 63; a remainder is dropped.
  long long score = (static_cast<long long>(money) + killedZombies + playTime) / 3;
  if (reportScore)
    reportScore(score);
  else
    log::info("leaderboard score {} (no store service)", score);
}

void LevelController::next() {
  // The hook replaces the whole step: when it is set, no level is loaded here.
  if (playNextLevelAdvert) {
    playNextLevelAdvert();
    return;
  }
  pauseMenu->loadLevel(saveFile->loadString(keys::kNextLevel, levels::sceneName(2)));
}

void LevelController::onDestroy() {
  // There is no save file if the object goes before start() has run.
  if (saveFile) saveFile->sync();
  if (g_current == this) g_current = nullptr;
}

void LevelController::showToast(const std::string& text, float duration) {
  std::erase_if(toasts_, [](const auto& t) { return !t.second.running(); });
  // While game time stands still no toast can end, and the car asks again in every frame
  // (a crawling car under the pause menu): the one already showing is enough.
  if (Time::timeScale() == 0 &&
      std::any_of(toasts_.begin(), toasts_.end(), [&](const auto& t) { return t.first == text; }))
    return;
  // Reported before the test for a text object, so a level without one still reports its toasts.
  report::toast(text, duration);
  if (!toast) return;
  toasts_.emplace_back(text, startRoutine(toastRoutine(text, duration)));
}

// The text is taken by value because the routine lives on over many frames, after the caller's
// string may be gone. A toast of 4 seconds is up for about 5, with half a second of fading at each
// end.
Routine LevelController::toastRoutine(std::string text, float duration) {
  Text* t = toast;
  Color start = t->color;
  t->setText(text);
  t->setEnabled(true);
  co_await fadeInAndOut(t, true, 0.5f, start);
  float counter = 0;
  while (counter < duration) {
    co_await nextFrame();
    counter += Time::deltaTime();
  }
  co_await fadeInAndOut(t, false, 0.5f, start);
  t->setEnabled(false);
  t->color = start;
}

Routine LevelController::fadeInAndOut(Text* target, bool fadeIn, float duration, Color color) {
  float a = fadeIn ? 0.0f : 1.0f;
  float b = fadeIn ? 1.0f : 0.0f;
  float counter = 0;
  while (counter < duration) {
    // Counting before colouring makes the last pass reach the full share of 1, so the fade ends
    // exactly on its target alpha. Halfway through, at 0.25 of 0.5 s, alpha is 0.5 in either
    // direction.
    counter += Time::deltaTime();
    target->color = color.withAlpha(a + (b - a) * std::min(1.0f, counter / duration));
    co_await nextFrame();
  }
}

}  // namespace dv
