#include "scenes/GameScenes.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "services/Screenshots.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "run/CarController.h"
#include "run/LevelController.h"
#include "run/ReplayDirector.h"
#include "run/RunKeys.h"
#include "scenes/CarTemplates.h"
#include "scenes/Economy.h"
#include "scenes/FrontendScenes.h"
#include "scenes/FrontendUi.h"
#include "scenes/LevelBuild.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "scenes/BackgroundBuild.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/PauseMenuUi.h"
#include "scenes/ResultsUi.h"
#include "scenes/ZombieTemplates.h"
#include "world/Levels.h"
#include "world/RunStats.h"

namespace dv::game {

namespace {
std::vector<SceneRegistrar>& registrars() {
  static std::vector<SceneRegistrar> r;
  return r;
}
std::string& firstName() {
  static std::string n;
  return n;
}
}  // namespace

void addSceneRegistrar(SceneRegistrar fn) { registrars().push_back(fn); }

std::string firstSceneName() { return firstName().empty() ? levels::sceneName(1) : firstName(); }

void registerGameScenes(Engine& engine, const GameOptions& options) {
  // The sword rides on its car without pushing it; pickups and triggers only report.
  Physics2D::setLayerCollision(layers::kSword, layers::kCar, false);
  Physics2D::setLayerCollision(layers::kSword, layers::kPickup, false);

  // F12 saves a picture of the frame on every screen.
  Screenshots::installHotkey();

  // The front end comes first: the start screen is the scene a plain start opens.
  if (firstName().empty()) firstName() = "start";
  registerFrontendScenes(engine);

  for (SceneRegistrar fn : registrars()) {
    size_t before = engine.scenes().sceneNames().size();
    fn(engine);
    const auto& names = engine.scenes().sceneNames();
    if (firstName().empty() && names.size() > before) firstName() = names[before];
  }

  loadEconomy();
  registerCarTemplates();
  registerBulletTemplate();
  obstacles::registerTemplates();
  zombies::registerZombieTemplates();
  registerSceneryBuild();
  registerResultsUi();
  registerPauseMenuUi();
  // A level is reached through the garage or the map, which bring the store's services; a
  // record played straight into its level needs them too when it saw adverts.
  LevelBuild::addStep("services", [](LevelBuild& b) {
    if (ReplayDirector* director = ReplayDirector::current(); director && director->playbackHasAdverts())
      fe::ensureStoreServices(b.scene);
  });

  for (int n = 1; n <= levels::kCount; ++n) {
    std::string path = resources::assetPath("levels/" + levels::sceneName(n) + ".json");
    try {
      LevelData data = LevelData::load(path);
      if (data.number != n) throw LevelDataError(fmt::format("{}: field \"number\": must be {}", path, n));
      registerLevelScene(engine, data, options.autopilot);
    } catch (const LevelDataError& e) {
      throw AssetError(e.what());
    }
  }
}

nlohmann::json carReport() {
  if (!Engine::exists() || !Engine::get().scenes().activeScene()) return nullptr;
  auto* car = findObjectOfType<CarController>();
  if (!car) return nullptr;
  // The run's counters; a car whose start failed has none and reports nothing earned.
  const int money = car->runStats ? car->runStats->money : 0;
  const int kills = car->runStats ? car->runStats->kills : 0;
  Vec3 p = car->transform().position();
  // "speed" is the car's engine speed (what the Engine upgrade changes); how fast it moves
  // is "currentspeed", its horizontal speed as the car itself measures it.
  float moving = car->rb ? std::fabs(car->rb->velocity().x) : 0;
  auto r3 = [](float v) { return std::round(v * 1000.0) / 1000.0; };
  // "template" is the car template the level spawned ("cars/" + the save's "carname").
  auto* level = findObjectOfType<LevelController>();
  return {{"template", level ? "cars/" + level->carName : std::string()},
          {keys::kCarX, r3(p.x)},
          {keys::kCarY, r3(p.y)},
          {keys::kCarSpeed, r3(car->speed)},
          {keys::kCarCurrentSpeed, r3(moving)},
          {keys::kCarFuelLeft, r3(car->fuelLeft)},
          {keys::kCarTurboAmount, r3(car->boostLeft)},
          {keys::kCarAmmoCount, car->ammoCount},
          {keys::kCarMoney, money},
          {keys::kCarKilledEnemies, kills},
          {keys::kCarSwordHealth, r3(car->swordHealth)},
          {keys::kCarLevelFinished, car->levelFinished}};
}

}  // namespace dv::game
