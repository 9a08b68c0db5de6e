/*
 * Runs the whole game without a window, for measuring. The constructor points storage at a fresh
 * temporary folder, builds the engine and its systems and registers the scenes; loadNow then
 * brings a scene in and frame() advances it by a fixed step. The populate and tracer methods put a
 * repeatable crowd into the active scene, placed relative to the car and the ground found by
 * raycast. The destructor takes everything down in dependency order and deletes the folder.
 */
#include "GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "scenes/Controls.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "run/CarController.h"
#include "scenes/GameScenes.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/ZombieTemplates.h"
#include "world/ObjectPooler.h"
#include "world/RagdollController.h"
#include "run/RunKeys.h"

namespace fs = std::filesystem;

namespace dv::bench {

GameHarness::GameHarness(int width, int height) {
  std::string pattern = (fs::temp_directory_path() / "dravolt-bench-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  dataDir_ = pattern;
  storage::setDataDir(dataDir_);
  log::setQuiet(true);
  PreferenceStore::instance().reload();
  // As the program without --report: no run report is kept.
  report::setEventLimit(0);

  EngineConfig config;
  config.headless = true;
  config.seed = 1;
  config.dataDir = dataDir_;
  engine_ = std::make_unique<Engine>(config);
  graphics_ = Graphics::createHeadless(width, height);
  if (!graphics_) throw std::runtime_error("cannot create the headless frame");
  physics_ = std::make_unique<PhysicsSystem>();
  render_ = std::make_unique<RenderSystem>(*graphics_);
  ui_ = std::make_unique<UiSystem>(*render_);
  registerControls();
  input_ = std::make_unique<InputSystem>(true);
  audio_ = std::make_unique<AudioSystem>(true);
  // Frame order as the program sets it up.
  engine_->addSystem(input_.get());
  engine_->addSystem(physics_.get());
  engine_->addSystem(ui_.get());
  engine_->addSystem(audio_.get());
  Engine* e = engine_.get();
  // Takes the engine pointer by value: the render hooks keep copies of this lambda and run long
  // after the constructor's locals are gone. Scenes without a physics world are skipped.
  auto eachWorld = [e](auto&& fn) {
    e->scenes().forEachLiveScene([&](Scene& s) {
      if (auto* w = s.findExtension<PhysicsWorld>()) fn(*w);
    });
  };
  // The two hooks are a pair around each render: what the first begins in a world, the second
  // ends.
  render_->addPreRenderHook([eachWorld] { eachWorld([](PhysicsWorld& w) { w.beginInterpolatedRender(Time::interpolation()); }); });
  render_->addPostRenderHook([eachWorld] { eachWorld([](PhysicsWorld& w) { w.endInterpolatedRender(); }); });
  render_->setEnabled(false);
  game::registerGameScenes(*engine_, {.autopilot = true});
}

GameHarness::~GameHarness() {
  // Scenes go first, while the systems their objects may use still exist. After that each user
  // goes before what it was built on: ui_ before render_, render_ before graphics_.
  engine_->scenes().unloadAll();
  audio_.reset();
  input_.reset();
  ui_.reset();
  render_.reset();
  physics_.reset();
  engine_.reset();
  graphics_.reset();
  std::error_code ec;
  // The error_code form reports failure without throwing, which a destructor must not do.
  fs::remove_all(dataDir_, ec);
}

// Null when no scene is active or the active one has no physics world.
PhysicsWorld* GameHarness::world() {
  Scene* s = engine_->scenes().activeScene();
  return s ? s->findExtension<PhysicsWorld>() : nullptr;
}

// A fixed step of a sixtieth of a second, whatever the real time taken, so runs are comparable.
void GameHarness::frame() { engine_->frame(1.0 / 60.0); }

void GameHarness::loadNow(const std::string& scene) {
  engine_->scenes().loadSceneNow(scene);
  frame();
}

size_t GameHarness::liveObjects() {
  size_t n = engine_->scenes().persistentScene().objectCount();
  if (Scene* s = engine_->scenes().activeScene()) n += s->objectCount();
  return n;
}

// Leaves `x` untouched when there is no car; populateBusyLevel relies on that to start from 0.
bool GameHarness::carX(float& x) {
  auto* car = findObjectOfType<CarController>();
  if (!car) return false;
  x = car->transform().position().x;
  return true;
}

float GameHarness::groundBelow(float x) {
  PhysicsWorld* w = world();
  if (!w) return 0;
  // Cast straight down from y = 400 to y = -400 with every layer bit set. No hit gives 0, the same
  // as ground at height 0.
  RaycastHit2D hit = w->raycast({x, 400}, {0, -1}, 800, ~0u);
  return hit ? hit.point.y : 0;
}

int GameHarness::populateBusyLevel(int copy) {
  float startX = 0;
  carX(startX);
  // Copies stand 80 units apart so that they do not mix: the farthest thing placed is the last
  // zombie at 12 + 29 * 1.6 = 58.4, and the next copy begins at 80 + 6 = 86.
  startX += static_cast<float>(copy) * 80.0f;
  Scene* scene = engine_->scenes().activeScene();
  if (!scene) return 0;
  size_t before = liveObjects();
  const auto& kinds = zombies::kinds();
  // Standing zombies spread over the road ahead, from just past the car to 60 units out.
  for (int i = 0; i < 30; ++i) {
    float x = startX + 12 + i * 1.6f;
    // Cycles through the kinds, so the mix is the same on every run. The list must not be empty,
    // or the remainder divides by zero.
    const auto& k = kinds[static_cast<size_t>(i) % kinds.size()];
    resources::instantiate(zombies::zombiePath(k), {x, groundBelow(x) + 1.2f, 0}, 0, scene);
  }
  // Ragdolls thrown by the gun: they fly, come apart after a moment and lie around.
  for (int i = 0; i < 20; ++i) {
    float x = startX + 6 + i * 2.3f;
    const auto& k = kinds[static_cast<size_t>(i) % kinds.size()];
    // The ground is sampled at each x, so the start height follows the slope of the road.
    GameObject* o = resources::instantiate(zombies::ragdollPath(k), {x, groundBelow(x) + 2.5f, 0}, 0, scene);
    if (o)
      if (auto* r = o->getComponent<RagdollController>()) r->onShot();
  }
  // Barrels and boxes to break, and debris already flying from a few that broke.
  for (int i = 0; i < 6; ++i) {
    float x = startX + 20 + i * 7.0f;
    obstacles::place(*scene, i % 2 ? "box" : "barrel", {x, groundBelow(x)});
  }
  for (int i = 0; i < 4; ++i) {
    float x = startX + 9 + i * 5.0f;
    resources::instantiate(i % 2 ? obstacles::kBoxParts : obstacles::kBarrelParts, {x, groundBelow(x) + 1.5f, 0}, 0, scene);
  }
  // The growth in live objects, not the number of things asked for.
  return static_cast<int>(liveObjects() - before);
}

void GameHarness::fireTracers(int n) {
  ObjectPooler* pooler = ObjectPooler::instance;
  float startX = 0;
  // Without a pool or a car nothing is fired.
  if (!pooler || !carX(startX)) return;
  for (int i = 0; i < n; ++i) {
    float x = startX + 2;
    // All start at the same x, 0.2 units apart in height: the first 1.5 above the ground, the
    // sixth 2.5.
    pooler->spawnFromPool(pools::kBullet, {x, groundBelow(x) + 1.5f + 0.2f * i, 22}, 0);
  }
}

}  // namespace dv::bench
