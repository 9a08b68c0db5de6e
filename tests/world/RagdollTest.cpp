#include <cmath>

#include "ZombieFixture.h"
#include "platform/physics/HingeJoint2D.h"

namespace dv::test {
namespace {

/// A lone body without gravity carrying a RagdollController, so every impulse shows as a
/// change of speed.
RagdollController* bareRagdoll(Scene& s, float mass) {
  GameObject* o = s.createObject("ragdoll");
  o->transform().setPosition({0, 100});
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  rb->setMass(mass);
  o->addComponent<BoxCollider2D>();
  auto* r = o->addComponent<RagdollController>();
  r->rb = rb;
  return r;
}

TEST_F(ZombieTest, PushDecaysBySixTenthsEachStepAndEndsWhenTheRagdollComesApart) {
  struct Case {
    const char* name;
    void (RagdollController::*give)();
    Vec2 push;
  };
  for (const Case& c : {Case{"shot", &RagdollController::onShot, {60, 20}}, Case{"car", &RagdollController::onHit, {60, 0}},
                        Case{"sword", &RagdollController::onSwordHit, {60, 0}}}) {
    SCOPED_TRACE(c.name);
    constexpr float mass = 2;
    RagdollController* r = bareRagdoll(scene(), mass);
    (r->*c.give)();
    double started = Time::time() + 0.02;  // it starts in the next frame
    std::vector<Vec2> impulses;
    Vec2 v = r->rb->velocity();
    while (!r->isDead) {
      engine->frame(0.02);
      if (r->isDead) break;
      Vec2 now = r->rb->velocity();
      impulses.push_back((now - v) * mass);
      v = now;
    }
    ASSERT_GE(impulses.size(), 3u);
    float k = 0.6f;
    for (size_t i = 0; i < 3; ++i, k *= 0.6f) {
      EXPECT_NEAR(impulses[i].x, c.push.x * k, 1e-3f) << i;
      EXPECT_NEAR(impulses[i].y, c.push.y * k, 1e-3f) << i;
    }
    // One impulse per step until 0.75 s; together they make 1.5 times the push.
    EXPECT_NEAR(Time::time() - started, 0.75, 0.021);
    EXPECT_NEAR(static_cast<double>(impulses.size()), 0.75 / 0.02, 1.01);
    Vec2 total;
    for (Vec2 i : impulses) total += i;
    EXPECT_NEAR(total.x, c.push.x * 1.5f, 1e-2f);
    EXPECT_NEAR(total.y, c.push.y * 1.5f, 1e-2f);
    EXPECT_EQ(r->gameObject().layer, RagdollController::kLooseLimbLayer);
    // Apart and asleep: no more pushes.
    Vec2 after = r->rb->velocity();
    frames(10, 0.02);
    EXPECT_EQ(r->rb->velocity(), after);
    destroy(&r->gameObject());
    frames(1);
  }
}

TEST_F(ZombieTest, RagdollComesApartAfterThreeQuartersOfASecondAndGoesAfterTenOfGameTime) {
  ground();
  GameObject* o = resources::instantiate(zombies::ragdollPath(zombies::kinds()[1]), {0, 1.5f, 0}, 0, &scene());
  ASSERT_NE(o, nullptr);
  auto* r = o->getComponent<RagdollController>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->joints.size(), 9u);  // head, two arms and two legs of two pieces each
  Ref<GameObject> ragdoll(o);

  // A pause halfway through holds both timers.
  frames(30);  // 0.5 s
  Time::setTimeScale(0);
  frames(600);
  EXPECT_FALSE(r->isDead);
  for (HingeJoint2D* j : r->joints) EXPECT_TRUE(j->enabled());
  Time::setTimeScale(1);
  frames(14);  // 0.733 s of game time: not yet
  EXPECT_FALSE(r->isDead);
  frames(3);
  EXPECT_TRUE(r->isDead);
  EXPECT_EQ(o->layer, RagdollController::kLooseLimbLayer);
  for (HingeJoint2D* j : r->joints) {
    EXPECT_FALSE(j->enabled());
    EXPECT_EQ(j->joint(), nullptr);
    EXPECT_EQ(j->gameObject().layer, RagdollController::kLooseLimbLayer);
  }

  frames(594 - 47);  // 9.9 s of game time
  ASSERT_TRUE(ragdoll);
  Time::setTimeScale(0);
  frames(300);
  ASSERT_TRUE(ragdoll);
  Time::setTimeScale(1);
  frames(12);
  EXPECT_FALSE(ragdoll);
}

TEST_F(ZombieTest, BlastPartsAreApartAtOnceAndLooseLimbsLieOnTheGroundNotOnTheCar) {
  ground();
  // A car-sized block on the car's layer, hovering above the ground where the limbs fall.
  GameObject* block = scene().createObject("car");
  block->layer = 0;
  block->transform().setPosition({0, 1.2f});
  block->addComponent<BoxCollider2D>()->setSize({8, 0.8f});

  GameObject* o = resources::instantiate(zombies::partsPath(zombies::kinds()[0]), {0, 3, 0}, 0, &scene());
  auto* r = o->getComponent<RagdollController>();
  r->dispatch();
  std::vector<Collider2D*> pieces;
  o->getComponentsInChildren(pieces);
  ASSERT_EQ(pieces.size(), 10u);
  for (Collider2D* p : pieces) EXPECT_EQ(p->gameObject().layer, RagdollController::kLooseLimbLayer);
  frames(240);
  EXPECT_FALSE(r->isShot);
  for (Collider2D* p : pieces) {
    SCOPED_TRACE(p->gameObject().name);
    Rect b = p->bounds();
    EXPECT_GT(b.y, -0.05f);  // on the ground, not through it
    EXPECT_LT(b.y, 0.8f);    // and not caught by the block
  }
}

}  // namespace
}  // namespace dv::test
