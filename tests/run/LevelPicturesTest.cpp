// A level's pictures made while it loads: the scenery is started on the other cores as soon
// as it is built and taken by the level's pictures step; a load abandoned before that step
// stops them and keeps nothing they drew.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "core/ThreadCount.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "scenes/Controls.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelBuild.h"
#include "world/SceneryController.h"

namespace dv::test {
namespace {

constexpr const char* kLevel = "Level1.45";
constexpr const char* kElsewhere = "elsewhere";

class LevelPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("dravolt-level-pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    storage::setDataDir(dataDir.string());
    PreferenceStore::instance().reload();
    report::clear();
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.dataDir = dataDir.string();
    engine = std::make_unique<Engine>(config);
    graphics = Graphics::createHeadless(1280, 720);  // the scenery is the cores' work for a while
    ASSERT_NE(graphics, nullptr);
    physics = std::make_unique<PhysicsSystem>();
    render = std::make_unique<RenderSystem>(*graphics, *engine);
    ui = std::make_unique<UiSystem>(*render);
    registerControls();
    input = std::make_unique<InputSystem>(true);
    audio = std::make_unique<AudioSystem>(true);
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{input.get(), physics.get(), ui.get(), audio.get()})
      engine->addSystem(s);
    LevelBuild::clearSteps();
    game::registerGameScenes(*engine, {.autopilot = true});
    engine->scenes().registerScene(kElsewhere, [](SceneBuild&) {});
  }
  void TearDown() override {
    engine->scenes().unloadAll();
    audio.reset();
    input.reset();
    ui.reset();
    render.reset();
    physics.reset();
    engine.reset();
    graphics.reset();
    Sprite::clearCache();
    Physics2D::resetLayerCollisions();
    LevelBuild::clearSteps();
    std::filesystem::remove_all(dataDir);
  }
  void frame() { engine->frame(1.0 / 60.0); }

  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<PhysicsSystem> physics;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<AudioSystem> audio;
};

TEST_F(LevelPicturesTest, AnAbandonedLevelLoadStopsItsPicturesAheadAndTheNextLoadDrawsItsSceneryFromTheStep) {
  const long threads = threadCount();
  // Abandoned as soon as the cores are seen drawing the scenery started ahead (more threads
  // than the car's sounds' reader alone), or once the steps up to the scenery's have run.
  engine->scenes().loadSceneAsync(kLevel);
  for (int step = 0; step < 7 && threadCount() <= threads + 1; ++step) frame();
  ASSERT_NE(engine->scenes().activeSceneName(), kLevel);
  engine->scenes().loadScene(kElsewhere);
  frame();
  ASSERT_EQ(engine->scenes().activeSceneName(), kElsewhere);
  EXPECT_EQ(threadCount(), threads);

  // Loaded through: the layers come out of the pictures step at the sizes the camera draws
  // them, both mirrorings, so drawing them rasterises nothing.
  engine->scenes().loadSceneAsync(kLevel);
  for (int guard = 0; engine->scenes().activeSceneName() != kLevel && guard < 20; ++guard) frame();
  ASSERT_EQ(engine->scenes().activeSceneName(), kLevel);
  EXPECT_EQ(threadCount(), threads);
  auto* scenery = findObjectOfType<SceneryController>();
  Camera* cam = Camera::main();
  ASSERT_NE(scenery, nullptr);
  ASSERT_NE(cam, nullptr);
  std::vector<Sprite::RasterRequest> layers;
  scenery->rasterRequests(*cam, layers);
  ASSERT_EQ(layers.size(), 8u);
  const long before = Sprite::rasterised();
  for (const Sprite::RasterRequest& q : layers)
    EXPECT_NE(q.sprite->raster(*graphics, q.width, q.height, q.mirrorX, q.mirrorY), nullptr) << q.sprite->path();
  EXPECT_EQ(Sprite::rasterised(), before);
  frame();
  EXPECT_EQ(threadCount(), threads);
}

}  // namespace
}  // namespace dv::test
