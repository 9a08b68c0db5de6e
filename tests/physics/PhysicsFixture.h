#pragma once
// A headless engine with one empty scene and the physics system, stepped at 60 frames per
// second (a 0.02 s physics step runs on most frames).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace dv::test {

/// Records what the physics reports to its object.
class ContactLog : public Component {
 public:
  DV_CLONEABLE(ContactLog)
  std::vector<Collision2D> collisions;
  std::vector<Collider2D*> entered, exited;
  bool switchOffOnHit = false;
  void onCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c);
    if (switchOffOnHit) gameObject().setActive(false);
  }
  void onTriggerEnter2D(Collider2D& other) override { entered.push_back(&other); }
  void onTriggerExit2D(Collider2D& other) override { exited.push_back(&other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("t", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("t");
    engine->addSystem(&physics);
  }
  void TearDown() override {
    engine.reset();
    Physics2D::resetLayerCollisions();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  Scene& scene() { return activeScene(); }
  PhysicsWorld& world() { return scene().extension<PhysicsWorld>(); }

  /// A static box whose top is at y = top.
  GameObject* ground(float top = 0, float width = 200) {
    GameObject* g = scene().createObject("ground");
    g->transform().setPosition({0, top - 0.5f});
    g->addComponent<BoxCollider2D>()->setSize({width, 1});
    return g;
  }
  GameObject* ball(Vec2 at, float radius = 0.5f) {
    GameObject* o = scene().createObject("ball");
    o->transform().setPosition({at.x, at.y});
    o->addComponent<Rigidbody2D>();
    o->addComponent<CircleCollider2D>()->setRadius(radius);
    return o;
  }

  PhysicsSystem physics;
  std::unique_ptr<Engine> engine;
};

}  // namespace dv::test
