#pragma once
// A headless level with physics and a main camera at the origin (orthographic size 5, so the
// view is 10 units high and about 17.8 wide), stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "world/RunStats.h"
#include "scenes/ObstacleTemplates.h"

namespace dv::test {

class ObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    report::clear();
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("Start", [](SceneBuild&) {});
    engine->scenes().registerScene("Level1.4", [this](SceneBuild&) { ++levelBuilds; });
    engine->scenes().loadSceneNow("Level1.4");
    engine->addSystem(&physics);
    obstacles::registerTemplates();
    runStats = scene().createObject("run")->addComponent<RunStats>();
    GameObject* cam = scene().createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->orthographicSize = 5;
  }
  void TearDown() override {
    engine.reset();
    resources::clearTemplates();
    report::clear();
  }

  Scene& scene() { return *engine->scenes().activeScene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  /// Runs frames until this much game time has passed since the call.
  void gameSeconds(double s) {
    double end = Time::time() + s;
    while (Time::time() < end - 1e-9) engine->frame(1.0 / 60);
  }
  int countNamed(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects())
      if (!o->destroying() && o->name == name) ++n;
    return n;
  }
  /// A static floor whose top is at y = top.
  GameObject* floor(float top = 0) {
    GameObject* g = scene().createObject("ground");
    g->transform().setPosition({0, top - 0.5f});
    g->addComponent<BoxCollider2D>()->setSize({400, 1});
    return g;
  }
  /// A 1x1 dynamic body with a tag, launched with a velocity.
  GameObject* body(const std::string& tag, Vec2 at, Vec2 velocity) {
    GameObject* o = scene().createObject(tag + "_body");
    o->tag = tag;
    o->transform().setPosition({at.x, at.y});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity(velocity);
    o->addComponent<BoxCollider2D>()->setSize({1, 1});
    return o;
  }

  PhysicsSystem physics;
  std::unique_ptr<Engine> engine;
  int levelBuilds = 0;
  /// The level's run, as the level controller's object carries it.
  RunStats* runStats = nullptr;
};

}  // namespace dv::test
