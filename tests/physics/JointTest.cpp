/*
 * Drives wheel and hinge joints through their components and checks the result both in the scene
 * and in the Box2D joint underneath. The car tests share makeCar, which hangs two wheels on a
 * body. Each test then changes a setting, steps frames so that physics can act, and reads
 * positions, speeds or the raw joint. A raw joint pointer is good only until the component drops
 * or remakes its joint, so tests fetch it again after such a change.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace dv::test {
namespace {

struct Car {
  GameObject* root;
  Rigidbody2D* rb;
  WheelJoint2D* front;
  WheelJoint2D* back;
  Rigidbody2D* frontWheel;
  Rigidbody2D* backWheel;
};

// A car the way the templates build one: a body with two wheel objects below it, each wheel
// held by a wheel joint on the body.
Car makeCar(Scene& s, Vec2 at) {
  // With at.y = 1.2 the wheel centres start at 0.6 and their lowest points at 0.2, so the car
  // drops a little onto ground at 0.
  Car c;
  c.root = s.createObject("car");
  c.root->transform().setPosition({at.x, at.y});
  c.rb = c.root->addComponent<Rigidbody2D>();
  c.rb->setMass(4);
  c.root->addComponent<BoxCollider2D>()->setSize({3, 0.6f});
  auto wheel = [&](const char* name, float x, WheelJoint2D*& joint, Rigidbody2D*& wrb) {
    GameObject* w = s.createObject(name, c.root);
    w->transform().setLocalPosition({x, -0.6f});
    wrb = w->addComponent<Rigidbody2D>();
    // The ground in the motor test is an edge with no thickness, which a fast wheel could
    // otherwise cross between two steps.
    wrb->setContinuousCollision(true);
    auto* col = w->addComponent<CircleCollider2D>();
    col->setRadius(0.4f);
    col->setFriction(1);
    // The joints sit on the body, not on the wheels, and front is added before back. The clone
    // test relies on that order when it takes joints[0] as the front one.
    joint = c.root->addComponent<WheelJoint2D>();
    joint->setConnectedBody(wrb);
    // Same point as the wheel's local position, so the joint starts with its wheel centred on the
    // anchor.
    joint->setAnchor({x, -0.6f});
  };
  wheel("front", 1.1f, c.front, c.frontWheel);
  wheel("back", -1.1f, c.back, c.backWheel);
  return c;
}

TEST_F(PhysicsTest, NegativeMotorSpeedDrivesTheCarRight) {
  for (float speed : {-900.0f, 900.0f}) {
    SCOPED_TRACE(speed);
    GameObject* g = scene().createObject("ground");
    g->addComponent<EdgeCollider2D>()->setPoints({{-100, 0}, {0, 0}, {100, 0}});
    Car car = makeCar(scene(), {0, 1.2f});
    frames(30);  // settle on the springs
    float x0 = car.root->transform().position().x;
    for (WheelJoint2D* j : {car.front, car.back}) {
      j->setUseMotor(true);
      j->setMotor({speed, 10000});
    }
    frames(90);
    float dx = car.root->transform().position().x - x0;
    if (speed < 0) {
      EXPECT_GT(dx, 2);
      EXPECT_LT(car.backWheel->angularVelocity(), 0);  // clockwise
      EXPECT_LT(car.front->jointSpeed(), -100);
    } else {
      EXPECT_LT(dx, -2);
      EXPECT_GT(car.front->jointSpeed(), 100);
    }
    // The wheels stay under the body: joint and hierarchy agree.
    Vec2 wheelLocal = car.root->transform().inverseTransformPoint(car.frontWheel->transform().position().xy());
    // Sideways the joint holds the wheel tightly, while up and down the spring may travel, hence
    // the wider tolerance on y.
    EXPECT_NEAR(wheelLocal.x, 1.1f, 0.05f);
    EXPECT_NEAR(wheelLocal.y, -0.6f, 0.3f);
    // The second speed needs an empty scene, or its car would start among the first car and
    // ground.
    destroy(g);
    destroy(car.root);
    frames(1);
  }
}

TEST_F(PhysicsTest, SuspensionSettingsReachTheJoint) {
  Car car = makeCar(scene(), {0, 3});
  frames(1);
  auto* j = static_cast<b2WheelJoint*>(car.front->joint());
  ASSERT_NE(j, nullptr);
  float soft = j->GetStiffness();
  EXPECT_GT(soft, 0);
  // Only the frequency matters here: 16 times the stiffness means 4 times the frequency, so the
  // starting value is 2. The check reads through the old j, so this change must keep the same
  // Box2D joint.
  car.front->setSuspension({0.7f, 8, 90});
  EXPECT_NEAR(j->GetStiffness(), soft * 16, soft * 0.01f);  // stiffness grows with frequency squared
  car.front->setSuspension({0.7f, 8, 0});                   // a new axis makes a new joint
  // From here j may point to a joint that is gone, so the joint is asked for again. Angle 0 lays
  // the axis along x, giving (1, 0).
  ASSERT_NE(car.front->joint(), nullptr);
  b2Vec2 axis = static_cast<b2WheelJoint*>(car.front->joint())->GetLocalAxisA();
  EXPECT_NEAR(axis.x, 1, 1e-5f);
  car.front->setEnabled(false);
  EXPECT_EQ(car.front->joint(), nullptr);
  EXPECT_FLOAT_EQ(car.front->jointSpeed(), 0);
}

TEST_F(PhysicsTest, DisabledHingeLetsThePartsSeparate) {
  GameObject* top = scene().createObject("top");
  top->transform().setPosition({0, 10});
  top->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
  top->addComponent<BoxCollider2D>();
  GameObject* limb = scene().createObject("limb");
  limb->transform().setPosition({0, 8.5f});
  limb->addComponent<Rigidbody2D>();
  limb->addComponent<BoxCollider2D>();
  auto* hinge = limb->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(top->getComponent<Rigidbody2D>());
  // The anchor lies at 8.5 + 0.75 = 9.25, in the gap between the limb's upper side at 9 and the
  // lower side of top at 9.5.
  hinge->setAnchor({0, 0.75f});
  frames(60);
  EXPECT_NEAR(limb->transform().position().y, 8.5f, 0.05f);
  hinge->setEnabled(false);
  EXPECT_EQ(hinge->joint(), nullptr);
  frames(60);
  // A second of free fall at 9.81 is about 4.9 units, which would bring the limb from 8.5 to about
  // 3.6.
  EXPECT_LT(limb->transform().position().y, 5);
  // Switching it on again joins the parts where they are now.
  hinge->setEnabled(true);
  ASSERT_NE(hinge->joint(), nullptr);
  // Destroying the connected body takes the joint with it, and the limb keeps working.
  destroy(top);
  frames(2);
  EXPECT_EQ(hinge->joint(), nullptr);
  frames(10);
}

TEST_F(PhysicsTest, ClonedTreeKeepsItsOwnJointsAndSettings) {
  Car car = makeCar(scene(), {0, 5});
  // Values unlike those makeCar leaves, so that a clone with fresh settings would fail the checks
  // below.
  car.rb->setGravityScale(0.5f);
  car.front->setUseMotor(true);
  car.front->setMotor({-300, 500});
  frames(1);
  GameObject* copy = scene().cloneObject(*car.root, {20, 5}, 0);
  frames(1);
  auto* rb = copy->getComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  ASSERT_NE(rb->body(), car.rb->body());
  EXPECT_FLOAT_EQ(rb->mass(), 4);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  auto joints = copy->getComponents<WheelJoint2D>();
  ASSERT_EQ(joints.size(), 2u);
  // The clone's joint must hold the clone's own wheel; a reference copied as it stands would still
  // lead to the original's.
  EXPECT_TRUE(copy->isAncestorOf(&joints[0]->connectedBody()->gameObject()));
  EXPECT_EQ(joints[0]->joint()->GetBodyB(), joints[0]->connectedBody()->body());
  EXPECT_FLOAT_EQ(joints[0]->motor().motorSpeed, -300);
  // The copy's root is at x = 20 and its front wheel 1.1 further on.
  EXPECT_NEAR(joints[0]->connectedBody()->position().x, 21.1f, 1e-3f);
  // Destroying the original leaves the clone whole.
  destroy(car.root);
  frames(30);
  EXPECT_NE(joints[0]->joint(), nullptr);
  EXPECT_NEAR(joints[0]->connectedBody()->transform().position().x, 21.1f, 0.05f);
}

}  // namespace
}  // namespace dv::test
