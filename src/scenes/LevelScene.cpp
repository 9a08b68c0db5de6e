#include "scenes/LevelScene.h"

#include <cmath>
#include <memory>
#include <thread>

#include "frontend/SettingsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/ui/UiSystem.h"
#include "run/Autopilot.h"
#include "run/LevelController.h"
#include "run/PauseMenu.h"
#include "run/UiController.h"
#include "run/RunKeys.h"
#include "scenes/CarTemplates.h"
#include "scenes/LevelBuild.h"
#include "scenes/LevelThingKinds.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/ResultsUi.h"
#include "scenes/ZombieTemplates.h"
#include "world/CameraFollow.h"
#include "world/ObjectPooler.h"
#include "world/SceneryController.h"
#include "world/RunStats.h"
#include "world/WorldKeys.h"

namespace dv {

namespace {

struct Theme {
  const char* name;
  const char* suffix;  // ground picture suffix
  Color sky;
};
const Theme kThemes[] = {
    {"dusk_hills", "", Color::rgba8(242, 160, 102)},
    {"desert", "_desert", Color::rgba8(240, 196, 120)},
    {"ruined_city", "_city", Color::rgba8(120, 118, 140)},
    {"dark_forest", "_forest", Color::rgba8(46, 70, 78)},
};

const Theme& themeOf(const std::string& name) {
  for (const auto& t : kThemes)
    if (name == t.name) return t;
  return kThemes[0];
}

void buildCamera(LevelBuild& b) {
  GameObject* o = b.scene.createObject("Main Camera");
  o->tag = "MainCamera";
  o->transform().setPosition({3.2f, b.data.carSpawnHeight + 3.5f, -11});
  auto* cam = o->addComponent<Camera>();
  cam->orthographicSize = b.data.cameraSize;
  cam->backgroundColor = themeOf(b.data.theme).sky;
  auto* follow = o->addComponent<CameraFollow>();
  follow->cam = cam;
  b.camera = cam;
  b.cameraFollow = follow;
}

/// The run's state goes on the level controller's object; everything that reads or writes it
/// during the run gets it here.
void buildRunStats(LevelBuild& b) {
  auto* stats = b.controller->gameObject().addComponent<RunStats>();
  b.runStats = stats;
  b.controller->runStats = stats;
  b.menu->runStats = stats;
  b.cameraFollow->runStats = stats;
}

void buildGround(LevelBuild& b) {
  const Theme& t = themeOf(b.data.theme);
  GameObject* g = b.scene.createObject("ground");
  g->layer = layers::kGround;
  auto* edge = g->addComponent<EdgeCollider2D>();
  edge->setPoints(b.data.surface);
  edge->setFriction(1.0f);
  auto* terrain = g->addComponent<TerrainRenderer>();
  terrain->setSurface(b.data.surface);
  terrain->bottomY = -60;
  terrain->fillSprite = Sprite::load(std::string("sprites/world/ground_fill") + t.suffix + ".svg");
  terrain->edgeSprite = Sprite::load(std::string("sprites/world/ground_edge") + t.suffix + ".svg");
  terrain->edgeThickness = 0.8f;
  terrain->sortingOrder = 5;
  b.ground = g;
  // Its pieces, drawn by the scenery's step, are drawn from these.
  b.startGroundLook(*terrain);
  // A wall behind the start, so a car that reverses does not fall off the world.
  GameObject* wall = b.scene.createObject("startwall");
  wall->layer = layers::kGround;
  wall->transform().setPosition({b.data.surface.front().x + 1, b.data.groundAt(b.data.surface.front().x) + 20, 0});
  wall->addComponent<BoxCollider2D>()->setSize({2, 40});
}

GameObject* placeThing(LevelBuild& b, const LevelThing& th, Vec2 at) {
  GameObject* o = obstacles::place(b.scene, th.kind, at, th.size);
  if (!o) log::warn("{}: cannot place a \"{}\"", b.data.scene, th.kind);
  return o;
}

void buildObjects(LevelBuild& b) {
  const LevelData& d = b.data;
  // The finish gate: a tall trigger tagged as the goal standing on the ground.
  GameObject* goal = b.scene.createObject("goal");
  goal->tag = tags::kGoal;
  goal->layer = layers::kPickup;
  float gy = d.groundAt(d.goal);
  goal->transform().setPosition({d.goal, gy + 2.5f, 1});
  auto* gate = goal->addComponent<BoxCollider2D>();
  gate->setSize({1.0f, 40});
  gate->setTrigger(true);
  auto* art = goal->addComponent<SpriteRenderer>();
  art->sprite = Sprite::load("sprites/world/goal.svg", Vec2{3.0f, 5.0f});
  art->sortingOrder = 0;
  b.goal = goal;
  // Flags along the last stretch, so the end is seen coming.
  for (int i = 1; i <= 3; ++i) {
    float x = d.goal - 12.0f * static_cast<float>(i);
    GameObject* f = b.scene.createObject("goalflag");
    f->transform().setPosition({x + 0.3f, d.groundAt(x) + 0.6f, 2});
    auto* fr = f->addComponent<SpriteRenderer>();
    fr->sprite = Sprite::load("sprites/world/goal_flag.svg", Vec2{0.84f, 1.24f});
    fr->sortingOrder = 0;
  }
  for (const auto& th : d.things) {
    const LevelThingKind* kind = findLevelThingKind(th.kind);
    Vec2 at = kind && !kind->onGround ? th.position : Vec2{th.position.x, d.groundAt(th.position.x) + th.position.y};
    placeThing(b, th, at);
  }
  // Every pit restarts the level when something falls into it.
  for (const auto& p : d.terrain.pits) {
    LevelThing th{kRestartKind, {}, {p.width, 1.5f}};
    float x = p.x + p.width * 0.5f;
    float floor = std::min(d.groundAt(p.x - 0.5f), d.groundAt(p.x + p.width + 0.5f)) - p.depth;
    placeThing(b, th, {x, floor + 1.0f});
  }
}

void buildPools(LevelBuild& b) {
  GameObject* o = b.scene.createObject("ObjectPooler");
  auto* pooler = o->addComponent<ObjectPooler>();
  pooler->pools.push_back({pools::kBullet, templates::kBullet, b.data.bulletPool, true});
  for (const auto& e : PoolCatalog::entries()) pooler->pools.push_back({e.tag, e.templatePath, e.size, true});
  b.pooler = pooler;
}

// Makes what the level's first frame will draw (the sprites of its objects and of the
// scenery layers at their drawn sizes, the interface as it starts, the ground in view) and
// what its pools' clones will draw, so that frame draws like any other.
void preparePictures(LevelBuild& b) {
  RenderSystem* render = RenderSystem::current();
  if (!render || !render->enabled() || !b.camera) {
    b.picturesAhead.reset();
    b.groundLookAhead.reset();
    return;
  }
  b.takeGroundLook();  // when no scenery step drew the ground's pieces already
  std::vector<Sprite::RasterRequest> extra;
  // Started ahead when the scenery was built; asked again, they are taken from there.
  if (auto* c = b.scene.findObjectOfType<SceneryController>()) c->rasterRequests(*b.camera, extra);
  // The pause menu and the settings start hidden; the pedals show their pressed pictures at
  // the same size from the first press on (the autopilot presses at once).
  auto* settings = b.scene.findObjectOfType<SettingsPanel>();
  GameObject* hidden[] = {b.menu ? b.menu->menuPanel : nullptr, b.menu ? b.menu->loadingScreen : nullptr,
                          settings ? settings->panel : nullptr, settings ? settings->confirmation : nullptr};
  size_t interfaceFrom = extra.size();
  UiSystem::rasterRequests(b.scene, render->graphics().width(), render->graphics().height(), extra, hidden);
  if (b.ui) {
    const std::pair<const std::shared_ptr<Sprite>&, const std::shared_ptr<Sprite>&> pressed[] = {
        {b.ui->gasUpSprite, b.ui->gasDownSprite}, {b.ui->brakeUpSprite, b.ui->brakeDownSprite}};
    for (size_t i = interfaceFrom, n = extra.size(); i < n; ++i)
      for (const auto& [up, down] : pressed)
        if (up && down && extra[i].sprite == up.get()) extra.push_back({down.get(), extra[i].width, extra[i].height, extra[i].mirrorX, extra[i].mirrorY});
  }
  // The pools' clones go off as the level starts and are drawn later at this scale.
  std::vector<Renderer*> pooled;
  if (b.pooler) {
    std::vector<GameObject*> clones;
    b.pooler->clones(clones);
    for (GameObject* clone : clones) clone->getComponentsInChildren(pooled, true);
  }
  for (Renderer* r : pooled) r->rasterRequest(*b.camera, extra);
  render->prepareScene(b.scene, *b.camera, extra, b.picturesAhead.get());
  b.picturesAhead.reset();
  for (Renderer* r : pooled) r->prepare(render->graphics(), *b.camera);
}

void prepareFirstFrame(LevelBuild& b) {
  preparePictures(b);
  // The car made by the level's start plays its sounds and the clones wake with theirs:
  // what is still being read is waited for there, by the one that needs it.
  auto& readers = b.scene.extension<SoundReaders>().readers;
  for (std::jthread& t : b.soundsAhead) readers.push_back(std::move(t));
  b.soundsAhead.clear();
}

}  // namespace

void registerLevelScene(Engine& engine, const LevelData& data, bool autopilot) {
  engine.scenes().registerScene(data.scene, [data, autopilot](SceneBuild& sb) {
    auto b = std::make_shared<LevelBuild>(sb.scene());
    b->data = data;
    sb.step("data", [b](Scene&) {
      buildCamera(*b);
      // Read meanwhile, ready by the last step: the car's (one long loop among them) on a core
      // of their own, the others in the order the level comes to them.
      b->soundsAhead.emplace_back(preloadCarSounds);
      b->soundsAhead.emplace_back([] {
        preloadResultsSounds();
        zombies::preloadSounds();
        obstacles::preloadSounds();
      });
    });
    sb.step("ground", [b](Scene&) { buildGround(*b); });
    sb.step("objects", [b](Scene&) { buildObjects(*b); });
    sb.step("interface", [b](Scene&) {
      buildLevelInterface(*b);
      buildRunStats(*b);
    });
    for (const auto& extra : LevelBuild::extraSteps()) {
      auto fn = extra.fn;
      sb.step(extra.name, [b, fn](Scene&) { fn(*b); });
    }
    sb.step("pools", [b, autopilot](Scene&) {
      buildPools(*b);
      // Every level has the built-in driver; it drives when the program asks for it, or when
      // a record it drove is played back.
      auto* pilot = b->scene.createObject("autopilot")->addComponent<Autopilot>();
      pilot->ui = b->ui;
      pilot->setEnabled(autopilot);
      // The clones wake with the level, after everything above, and go off at once.
      b->pooler->build();
    });
    sb.step("pictures", [b](Scene&) { prepareFirstFrame(*b); });
  });
}

}  // namespace dv
