/*
 * Runs a level's scene: clones the saved car into it, feeds the progress slider, spawns enemies
 * around the car, shows toasts and banks results. start must come first, since it opens the save
 * file and creates the car the rest relies on. Each update then moves the slider and tries a
 * spawn, which the car permits or blocks through the static canspawn.
 */
#include "run/SceneController.h"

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
#include "run/UiController.h"
#include "run/carcontroller.h"
#include "run/pausemenu.h"
#include "world/ObjectPooler.h"

namespace dv {

bool SceneController::canspawn = false;
std::function<void()> SceneController::playNextLevelAdvert;
std::function<void(long long)> SceneController::reportScore;

namespace {
SceneController* g_current = nullptr;
}

SceneController::SceneController() = default;
// Clears the pointer only while it still names this controller; another one may already have taken
// it over in its own start.
SceneController::~SceneController() {
  if (g_current == this) g_current = nullptr;
}

SceneController* SceneController::current() { return g_current; }

void SceneController::start() {
  g_current = this;
  es3File = std::make_unique<SaveFile>(".dted.sf");
  pooler = ObjectPooler::Instance;
  if (GameObject* music = findWithTag("audio")) destroy(music);
  // Needs es3File open: the car's name is read from it here, and the car later looks up its
  // upgrades through es3File and carname.
  addthecar();
  goal = gameObject().scene().findWithTag("Goal");
  if (goal) {
    lvllenght = goal->transform().position().x;
  } else {
    log::error("{}: the level has no object tagged \"Goal\"", gameObject().scene().name());
  }
}

void SceneController::addthecar() {
  carname = es3File->loadString("carname", "car0");
  player = resources::instantiate("cars/" + carname, {0, carspawneheight, -1}, 0, &gameObject().scene());
  if (!player) {
    log::error("no car template \"cars/{}\": the level runs without a car", carname);
  } else {
    auto* car = player->getComponent<carcontroller>();
    if (uicontroller) uicontroller->playercontroller = car;
    if (pausemenu) pausemenu->playerscript = car;
  }
  report::analytics(gameObject().scene().name());
}

void SceneController::update() {
  // The car's x over the goal's x: at 100 of 400 the slider gets 0.25. The zero test prevents a
  // division by zero.
  if (player && slider && lvllenght != 0) slider->value = player->transform().position().x / lvllenght;
  ZombieSpawner();
}

void SceneController::ZombieSpawner() {
  if (!(Time::time() > nextspawn && canspawn)) return;
  static const char* const kTags[3] = {"enemy1", "enemy2", "enemy3"};
  int r = random::range(1, 3);
  // Moved on before the pooler and player checks, so a missing one waits a full interval too. It
  // stands still while canspawn is false, so an overdue spawn comes as soon as spawning is allowed
  // again.
  nextspawn = static_cast<float>(Time::time()) + spawnrate;
  if (!pooler || !player) return;
  Vec3 p = player->transform().position();
  pooler->spawnfrompool(kTags[r - 1], {p.x + spawndistance, p.y + 40, 0}, 0);
}

// Adds to the stored totals, so a second call for the same run counts it twice.
void SceneController::Scorecounter(int money, int killedZombies, int playtime) {
  const std::pair<const char*, int> adds[] = {
      {"MoneyAmount", money}, {"TotalMoneyAmount", money}, {"KilledZombies", killedZombies}, {"PlayTime", playtime}};
  for (const auto& [key, value] : adds) es3File->saveInt(key, es3File->loadInt(key, 0) + value);
  // Whole-number average, widened before adding so the sum cannot overflow an int: 100 money, 5
  // kills and 47 seconds give 152 / 3 = 50.
  long long score = (static_cast<long long>(money) + killedZombies + playtime) / 3;
  if (reportScore)
    reportScore(score);
  else
    log::info("leaderboard score {} (no store service)", score);
}

void SceneController::next() {
  // A set hook takes over completely: nothing is loaded here after it runs.
  if (playNextLevelAdvert) {
    playNextLevelAdvert();
    return;
  }
  std::string level = es3File->loadString("nextlevel", "Level1.2");
  if (pausemenu)
    pausemenu->LoadLevel(level);
  else
    sceneManager().loadScene(level);
}

void SceneController::onDestroy() {
  if (es3File) es3File->sync();
  if (g_current == this) g_current = nullptr;
}

void SceneController::showToast(const std::string& text, float duration) {
  report::toast(text, duration);
  if (!toast) return;
  startRoutine(toastRoutine(text, duration));
}

// The text is taken by value because the routine outlives the caller's string. With both
// half-second fades, a duration of 4 stays up for about 5 seconds.
Routine SceneController::toastRoutine(std::string text, float duration) {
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

Routine SceneController::fadeInAndOut(Text* target, bool fadeIn, float duration, Color color) {
  float a = fadeIn ? 0.0f : 1.0f;
  float b = fadeIn ? 1.0f : 0.0f;
  float counter = 0;
  while (counter < duration) {
    counter += Time::deltaTime();
    // The cap makes the last step land exactly on the end value. After 0.1 of 0.5 seconds a fade
    // in is at 0.2, a fade out at 0.8.
    target->color = color.withAlpha(a + (b - a) * std::min(1.0f, counter / duration));
    co_await nextFrame();
  }
}

}  // namespace dv
