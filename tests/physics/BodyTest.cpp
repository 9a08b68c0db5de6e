#include <cmath>

#include "PhysicsFixture.h"

namespace dv::test {
namespace {

TEST_F(PhysicsTest, DroppedBodyReportsImpactSpeedOfItsFall) {
  for (float h : {1.0f, 5.0f}) {
    SCOPED_TRACE(h);
    GameObject* g = ground(0);
    auto* groundLog = g->addComponent<ContactLog>();
    GameObject* b = ball({0, h + 0.5f});
    auto* log = b->addComponent<ContactLog>();
    frames(120);
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision2D& c = log->collisions[0];
    float expected = std::sqrt(2 * 9.81f * h);
    EXPECT_NEAR(c.relativeVelocity.length(), expected, expected * 0.06f);
    EXPECT_GT(c.relativeVelocity.y, 0);  // the ground's velocity minus the falling ball's
    EXPECT_EQ(c.gameObject, g);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherCollider, b->getComponent<Collider2D>());
    EXPECT_NEAR(c.point.y, 0, 0.05f);
    // The ground hears of the same impact with the ball as the other side.
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions[0].gameObject, b);
    EXPECT_EQ(groundLog->collisions[0].rigidbody, b->getComponent<Rigidbody2D>());
    EXPECT_NEAR(groundLog->collisions[0].relativeVelocity.length(), c.relativeVelocity.length(), 1e-4f);
    // The ball now rests on the ground and its object shows it.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    destroy(g);
    destroy(b);
    frames(1);
  }
}

TEST_F(PhysicsTest, ForceActsForOneStepAndImpulseAtOnce) {
  GameObject* o = scene().createObject("o");
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  rb->setMass(2);
  o->addComponent<BoxCollider2D>();
  frames(1);
  rb->addForce({10, 0});
  engine->frame(0.02);
  EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * 0.02f, 1e-4f);
  engine->frame(0.02);
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-4f);  // nothing left over for the next step
  rb->addForce({0, 4}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
  rb->addTorque(1, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 1.0f / rb->inertia() * kRad2Deg, 1e-2f);
}

TEST_F(PhysicsTest, MassIsGivenOrComesFromDensity) {
  GameObject* o = scene().createObject("o");
  auto* rb = o->addComponent<Rigidbody2D>();
  auto* box = o->addComponent<BoxCollider2D>();
  box->setSize({2, 1});
  EXPECT_FLOAT_EQ(rb->mass(), 1);
  rb->setMass(5);
  EXPECT_FLOAT_EQ(rb->mass(), 5);
  rb->setUseAutoMass(true);
  box->setDensity(3);
  EXPECT_NEAR(rb->mass(), 6, 1e-4f);
  // Settings made before the body exists apply when it is made.
  GameObject* t = scene().createObject("t");
  t->setActive(false);
  auto* rb2 = t->addComponent<Rigidbody2D>();
  rb2->setMass(7);
  rb2->setGravityScale(0);
  rb2->setVelocity({1, 2});
  t->addComponent<CircleCollider2D>();
  EXPECT_EQ(rb2->body(), nullptr);
  t->setActive(true);
  ASSERT_NE(rb2->body(), nullptr);
  EXPECT_FLOAT_EQ(rb2->mass(), 7);
  EXPECT_FLOAT_EQ(rb2->velocity().y, 2);
  EXPECT_FLOAT_EQ(rb2->body()->GetGravityScale(), 0);
}

TEST_F(PhysicsTest, MovedObjectTakesItsBodyAlong) {
  GameObject* o = ball({0, 0});
  auto* rb = o->getComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  frames(3);
  o->transform().setPosition({10, 5});
  o->transform().setRotation(30);
  frames(3);
  EXPECT_NEAR(rb->position().x, 10, 1e-4f);
  EXPECT_NEAR(rb->position().y, 5, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  EXPECT_NEAR(o->transform().position().x, 10, 1e-4f);

  // Moving a parent without a body moves the bodies below it.
  GameObject* holder = scene().createObject("holder");
  GameObject* child = scene().createObject("child", holder);
  child->transform().setLocalPosition({1, 0});
  auto* crb = child->addComponent<Rigidbody2D>();
  crb->setGravityScale(0);
  child->addComponent<CircleCollider2D>();
  frames(2);
  holder->transform().setPosition({-20, 3});
  frames(2);
  EXPECT_NEAR(crb->position().x, -19, 1e-4f);
  EXPECT_NEAR(crb->position().y, 3, 1e-4f);
}

TEST_F(PhysicsTest, ChildBodyKeepsItsOwnMotionUnderAMovingParentBody) {
  // Parent body falls; the child body is held still by zero gravity. Writing the parent's pose
  // must not drag the child along, nor be mistaken for a teleport of the child.
  GameObject* parent = ball({0, 10});
  GameObject* child = scene().createObject("child", parent);
  child->transform().setLocalPosition({3, 0});
  auto* crb = child->addComponent<Rigidbody2D>();
  crb->setGravityScale(0);
  child->addComponent<CircleCollider2D>();
  frames(30);
  EXPECT_LT(parent->transform().position().y, 9);
  EXPECT_NEAR(child->transform().position().y, 10, 1e-3f);
  EXPECT_NEAR(crb->position().y, 10, 1e-3f);
  EXPECT_NEAR(crb->velocity().y, 0, 1e-4f);
}

TEST_F(PhysicsTest, BodyPutBelowALaterBodyFollowsItsOwnPoseUnderTheMovingParent) {
  // The child's body is made before the parent's, so its pose would be written first; once
  // it is put below the falling parent, the parent's pose must be written before it again, or
  // each step leaves the child's object behind its body by the parent's fall.
  GameObject* child = scene().createObject("child");
  child->transform().setPosition({3, 10});
  auto* crb = child->addComponent<Rigidbody2D>();
  crb->setGravityScale(0);
  child->addComponent<CircleCollider2D>();
  GameObject* parent = ball({0, 10});
  frames(10);
  child->setParent(parent, true);
  frames(30);
  EXPECT_LT(parent->transform().position().y, 8);
  EXPECT_NEAR(child->transform().position().x, crb->position().x, 1e-4f);
  EXPECT_NEAR(child->transform().position().y, crb->position().y, 1e-4f);
  EXPECT_NEAR(crb->position().y, 10, 1e-3f);
}

TEST_F(PhysicsTest, InterpolatedDrawingShowsInBetweenPoseAndRestoresIt) {
  GameObject* o = ball({0, 0});
  auto* rb = o->getComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  rb->setInterpolate(true);
  rb->setVelocity({10, 0});
  engine->frame(0.02);
  engine->frame(0.02);
  float cur = o->transform().position().x;
  world().beginInterpolatedRender(0.5f);
  EXPECT_NEAR(o->transform().position().x, cur - 0.1f, 1e-4f);
  world().endInterpolatedRender();
  EXPECT_EQ(o->transform().position().x, cur);
  engine->frame(0.02);
  EXPECT_NEAR(o->transform().position().x, cur + 0.2f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 10, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationAndPosition) {
  struct Case { bool freezeRot, freezeX; };
  for (Case k : {Case{true, false}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(::testing::Message() << k.freezeRot << k.freezeX);
    GameObject* g = ground(0);
    GameObject* o = scene().createObject("box");
    o->transform().setPosition({0, 2});
    o->transform().setRotation(30);
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setFreezeRotation(k.freezeRot);
    rb->setFreezePositionX(k.freezeX);
    o->addComponent<BoxCollider2D>();
    frames(10);
    for (int i = 0; i < 50; ++i) {
      rb->addForce({30, 0});
      frames(1);
    }
    if (k.freezeRot)
      EXPECT_NEAR(o->transform().rotation(), 30, 1e-3f);
    else
      EXPECT_GT(std::fabs(o->transform().rotation() - 30), 5);  // tipped over its corner
    if (k.freezeX)
      EXPECT_NEAR(o->transform().position().x, 0, 1e-2f);
    else
      EXPECT_GT(o->transform().position().x, 0.5f);
    EXPECT_LT(o->transform().position().y, 1.5f);  // fell in every case
    destroy(g);
    destroy(o);
    frames(1);
  }
}

TEST_F(PhysicsTest, SwitchedOffObjectLeavesTheSimulation) {
  ground(0);
  GameObject* o = ball({0, 5});
  auto* rb = o->getComponent<Rigidbody2D>();
  auto* shape = o->getComponent<Collider2D>();
  frames(5);
  const int bodiesOn = world().bodyCount();
  o->setActive(false);
  EXPECT_EQ(rb->body(), nullptr);  // out of Box2D's world until it is back
  EXPECT_EQ(world().bodyCount(), bodiesOn - 1);
  float y = rb->position().y;
  frames(30);
  EXPECT_FLOAT_EQ(rb->position().y, y);
  // Off, it is in no query: a ray from above finds the ground under it.
  EXPECT_FALSE(shape->simulatedNow());
  EXPECT_FALSE(shape->overlapPoint(rb->position()));
  EXPECT_EQ(shape->bounds().w, 0);
  RaycastHit2D hit = world().raycast({0, 50}, {0, -1}, 100, ~0u);
  ASSERT_TRUE(hit);
  EXPECT_NE(&hit.collider->gameObject(), o);
  // Placed somewhere else while off, it comes back there, with the shape it had.
  o->transform().setPosition({4, 8});
  o->setActive(true);
  EXPECT_TRUE(rb->body()->IsEnabled());
  EXPECT_NEAR(rb->position().x, 4, 1e-4f);
  EXPECT_EQ(world().bodyCount(), bodiesOn);
  ASSERT_EQ(shape->fixtures().size(), 1u);
  EXPECT_EQ(shape->fixtures().front()->GetBody(), rb->body());
  EXPECT_TRUE(shape->overlapPoint({4, 8}));
  // A collider switched off by itself on a live body lets go of its shape.
  shape->setEnabled(false);
  EXPECT_TRUE(shape->fixtures().empty());
  shape->setEnabled(true);
  EXPECT_EQ(shape->fixtures().size(), 1u);
  frames(120);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f);  // collides with the ground again
  rb->sleep();
  EXPECT_FALSE(rb->isAwake());
  rb->wakeUp();
  EXPECT_TRUE(rb->isAwake());

  // A shape without a body of its own (a static trigger) moved while off is found where it
  // went once it is back.
  GameObject* wall = scene().createObject("wall");
  wall->addComponent<BoxCollider2D>()->setSize({1, 1});
  frames(1);
  wall->setActive(false);
  wall->transform().setPosition({-6, 3});
  frames(2);
  EXPECT_EQ(world().raycast({-6, 50}, {0, -1}, 100, ~0u).collider->gameObject().name, "ground");
  wall->setActive(true);
  EXPECT_TRUE(wall->getComponent<Collider2D>()->overlapPoint({-6, 3}));
  EXPECT_EQ(&world().raycast({-6, 50}, {0, -1}, 100, ~0u).collider->gameObject(), wall);

  int bodies = world().bodyCount();
  destroy(o);
  frames(1);
  EXPECT_EQ(world().bodyCount(), bodies - 1);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST_F(PhysicsTest, KinematicChildIsCarriedAndHitsWithTheCarriersSpeed) {
  GameObject* carrier = scene().createObject("car");
  auto* crb = carrier->addComponent<Rigidbody2D>();
  crb->setGravityScale(0);
  carrier->addComponent<BoxCollider2D>();
  GameObject* blade = scene().createObject("soward", carrier);
  blade->transform().setLocalPosition({1.5f, 0});
  auto* brb = blade->addComponent<Rigidbody2D>();
  brb->setBodyType(RigidbodyType2D::Kinematic);
  blade->addComponent<BoxCollider2D>()->setSize({1, 0.2f});
  auto* bladeLog = blade->addComponent<ContactLog>();
  GameObject* target = ball({6, 0});
  target->getComponent<Rigidbody2D>()->setGravityScale(0);
  crb->setVelocity({8, 0});
  frames(30);
  EXPECT_NEAR(blade->transform().position().x - carrier->transform().position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(brb->position().x - crb->position().x, 1.5f, 1e-3f);
  ASSERT_FALSE(bladeLog->collisions.empty());
  EXPECT_EQ(bladeLog->collisions[0].gameObject, target);
  EXPECT_NEAR(bladeLog->collisions[0].relativeVelocity.length(), 8, 0.5f);
  // Dropped off: no parent, dynamic, it falls by itself.
  blade->setParent(nullptr);
  brb->setBodyType(RigidbodyType2D::Dynamic);
  float y = blade->transform().position().y;
  frames(30);
  EXPECT_LT(blade->transform().position().y, y - 1);
}

TEST_F(PhysicsTest, SceneReloadRemovesEverythingCleanly) {
  ground(0);
  GameObject* a = ball({0, 3});
  GameObject* b = ball({0, 5});
  auto* hinge = b->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(a->getComponent<Rigidbody2D>());
  GameObject* trigger = scene().createObject("coin");
  trigger->addComponent<CircleCollider2D>()->setTrigger(true);
  frames(20);
  engine->scenes().loadSceneNow("t");
  frames(5);
  EXPECT_EQ(scene().findExtension<PhysicsWorld>(), nullptr);
  ball({0, 1});
  frames(5);
  EXPECT_EQ(world().bodyCount(), 2);  // the new ball and the world's anchor body
}

}  // namespace
}  // namespace dv::test
