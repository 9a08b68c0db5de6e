#pragma once
// A headless engine with the physics and a real level scene built by the level builder from
// a small flat level, in a fresh data folder. The level's name is "Level1.7" unless a test
// asks for another.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "run/LevelController.h"
#include "run/UiController.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "scenes/CarTemplates.h"
#include "scenes/LevelBuild.h"
#include "scenes/PauseMenuUi.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "world/RunStats.h"
#include "run/RunKeys.h"

namespace dv::test {

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dataDir = std::filesystem::temp_directory_path() /
              ("dravolt-run-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir);
    storage::setDataDir(dataDir.string());
    PreferenceStore::instance().reload();
    report::clear();
    engine = std::make_unique<Engine>();
    engine->addSystem(&physics);
    registerCarTemplates();
    registerBulletTemplate();
    LevelBuild::clearSteps();
    registerPauseMenuUi();  // the level menu panel, as every level builds it
    PoolCatalog::clear();
  }
  void TearDown() override {
    engine.reset();
    Physics2D::resetLayerCollisions();
    std::filesystem::remove_all(dataDir);
  }

  /// Writes save keys to the file on disk before the level opens its view.
  void save(const std::string& key, int value) {
    SaveFile f(keys::kSaveFile);
    f.saveInt(key, value);
    f.sync();
  }

  /// Builds and starts a flat level; the car is spawned and has run its first frame.
  void startLevel(const std::string& name = "Level1.7", float goal = 150, bool autopilot = false) {
    LevelData d;
    d.scene = name;
    d.terrain.hillHeight = 0;
    d.terrain.length = 400;
    d.goal = goal;
    d.generateSurface();
    registerLevelScene(*engine, d, autopilot);
    engine->scenes().loadSceneNow(name);
    frames(1);
    car = findObjectOfType<CarController>();
    ui = findObjectOfType<UiController>();
    level = findObjectOfType<LevelController>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(level, nullptr);
    stats = level->runStats;
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(car->runStats, stats);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  /// Runs frames until the game time has moved on by this much (or a frame limit).
  void gameSeconds(double s) {
    double end = Time::time() + s;
    for (int i = 0; i < 100000 && Time::time() < end - 1e-9; ++i) engine->frame(1.0 / 60);
  }
  /// How many toasts of this text the report saw.
  static int toasts(const std::string& text) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == "toast" && e.value("text", "") == text) n += e.value("count", 1);
    return n;
  }
  static int menus(const std::string& role) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == keys::kMenuEvent && e.value(keys::kRoleField, "") == role) ++n;
    return n;
  }

  std::filesystem::path dataDir;
  PhysicsSystem physics;
  std::unique_ptr<Engine> engine;
  CarController* car = nullptr;
  UiController* ui = nullptr;
  LevelController* level = nullptr;
  RunStats* stats = nullptr;
};

}  // namespace dv::test
