#pragma once
// A headless level-like world for the zombies: the physics system, flat ground on its own
// layer, the three zombie kinds registered from the real art layouts, and the run the
// zombies pay into.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "run/CarController.h"
#include "world/RunStats.h"
#include "scenes/ZombieTemplates.h"
#include "world/ZombieController.h"
#include "world/RagdollController.h"
#include "world/WorldKeys.h"

namespace dv::test {

class ZombieTest : public ::testing::Test {
 protected:
  static constexpr int kGroundLayer = 8;

  void SetUp() override {
    report::clear();
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("Level1.1", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("Level1.1");
    engine->addSystem(&physics);
    zombies::registerZombieTemplates();
    zombies::applyLayerCollisions(kGroundLayer);
    runStats = scene().createObject("run")->addComponent<RunStats>();
  }
  void TearDown() override {
    engine.reset();
    Physics2D::resetLayerCollisions();
    Time::setTimeScale(1);
    report::clear();
  }

  Scene& scene() { return activeScene(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }

  /// Static flat ground whose top is at y = 0.
  GameObject* ground(float width = 400) {
    GameObject* g = scene().createObject("ground");
    g->layer = kGroundLayer;
    g->transform().setPosition({0, -0.5f});
    g->addComponent<BoxCollider2D>()->setSize({width, 1});
    return g;
  }

  /// A zombie of kind 0..2 standing with its feet on y = 0 at x (or wherever it is put).
  ZombieController* zombie(int kind = 0, Vec2 at = {0, 1.4f}) {
    GameObject* o = resources::instantiate(zombies::zombiePath(zombies::kinds()[kind]), {at.x, at.y, 0}, 0, &scene());
    return o ? o->getComponent<ZombieController>() : nullptr;
  }

  /// The car as the zombie sees it: tagged as the car, carrying a CarController that never runs
  /// (it stays disabled), with a ram sword tagged as the sword below it.
  struct Car {
    GameObject* body;
    CarController* controller;
    GameObject* sword;
  };
  Car car(float swordHealth) {
    Scene::ConstructionScope scope(scene());
    Car c;
    c.body = scene().createObject("car");
    c.body->tag = tags::kPlayer;
    c.controller = c.body->addComponent<CarController>();
    c.controller->setEnabled(false);
    c.controller->swordHealth = swordHealth;
    c.sword = scene().createObject(tags::kSword, c.body);
    c.sword->tag = tags::kSword;
    return c;
  }

  /// A contact as the physics reports it to the zombie: the other side and how fast the two
  /// met.
  static Collision2D contact(GameObject* other, float speed) {
    Collision2D c;
    c.gameObject = other;
    c.relativeVelocity = {-speed, 0};
    return c;
  }

  std::vector<RagdollController*> ragdolls() {
    std::vector<RagdollController*> out;
    scene().findObjectsOfType(out);
    return out;
  }

  PhysicsSystem physics;
  std::unique_ptr<Engine> engine;
  /// The level's run the zombies pay into.
  RunStats* runStats = nullptr;
};

}  // namespace dv::test
