// A switched-off object's bodies leave Box2D's world (a pool of ragdolls waiting costs the
// step nothing) and are made again when it is switched on: with the same shapes, filters,
// sensors, joints, mass, speeds and user data, and reporting contacts as before.
#include <box2d/box2d.h>

#include <vector>

#include "PhysicsFixture.h"

namespace dv::test {
namespace {

constexpr int kDollLayer = 3;
constexpr int kGhostLayer = 4;  // passes through dolls

/// A doll like a pooled ragdoll: a torso with a sensor on a child (part of the torso's body),
/// an arm holding on to the torso (its joint made after the torso's body) and a leg the torso
/// holds on to (the torso's joint waits for the leg's body, switched on after it).
class SwitchOffTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics2D::ignoreLayerCollision(kDollLayer, kGhostLayer);
    torso = scene().createObject("torso");
    torso->layer = kDollLayer;
    torso->transform().setPosition({0, 5});
    auto* rb = torso->addComponent<Rigidbody2D>();
    rb->setMass(3);
    rb->setGravityScale(0);
    torso->addComponent<BoxCollider2D>()->setSize({1, 2});
    log = torso->addComponent<ContactLog>();
    GameObject* sensor = scene().createObject("sensor", torso);
    sensor->layer = kDollLayer;
    sensor->transform().setLocalPosition({0, 1.5f});
    auto* sensorShape = sensor->addComponent<CircleCollider2D>();
    sensorShape->setRadius(0.4f);
    sensorShape->setTrigger(true);
    arm = limb("arm", {0.9f, 0.5f});
    auto* armJoint = arm->addComponent<HingeJoint2D>();
    armJoint->setConnectedBody(rb);
    armJoint->setAnchor({-0.4f, 0});
    leg = limb("leg", {0, -1.6f});
    auto* legJoint = torso->addComponent<HingeJoint2D>();
    legJoint->setConnectedBody(leg->getComponent<Rigidbody2D>());
    legJoint->setAnchor({0, -1});
    legJoint->setUseLimits(true);
    legJoint->setLimits({-20, 30});
    frames(1);
    // In flight and turning when it goes off.
    rb->setVelocity({2, 1});
    rb->setAngularVelocity(45);
    frames(3);
  }

  GameObject* limb(const char* name, Vec2 at) {
    GameObject* o = scene().createObject(name, torso);
    o->layer = kDollLayer;
    o->transform().setLocalPosition({at.x, at.y});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setUseAutoMass(true);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({0.8f, 0.3f});
    box->setDensity(2);
    box->setFriction(0.9f);
    return o;
  }

  struct Shape {
    int fixtures;
    int16 group;
    bool sensor;
    float density, friction;
    bool userDataIsCollider;
    bool onItsBody;
  };
  struct Body {
    float mass, inertia;
    Vec2 velocity;
    float spin;
    bool userDataIsBody;
  };
  struct State {
    std::vector<Shape> shapes;
    std::vector<Body> bodies;
    std::vector<const b2Joint*> joints;
  };

  State state() {
    State s;
    std::vector<Collider2D*> colliders;
    torso->getComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders) {
      Shape sh{static_cast<int>(c->fixtures().size()), 0, false, 0, 0, true, true};
      for (b2Fixture* f : c->fixtures()) {
        sh.group = f->GetFilterData().groupIndex;
        sh.sensor = f->IsSensor();
        sh.density = f->GetDensity();
        sh.friction = f->GetFriction();
        sh.userDataIsCollider &= f->GetUserData().pointer == reinterpret_cast<uintptr_t>(c);
        sh.onItsBody &= c->attachedRigidbody() && f->GetBody() == c->attachedRigidbody()->body();
      }
      s.shapes.push_back(sh);
    }
    std::vector<Rigidbody2D*> bodies;
    torso->getComponentsInChildren(bodies, true);
    for (Rigidbody2D* rb : bodies)
      s.bodies.push_back({rb->mass(), rb->inertia(), rb->velocity(), rb->angularVelocity(),
                          rb->body() && rb->body()->GetUserData().pointer == reinterpret_cast<uintptr_t>(rb)});
    std::vector<HingeJoint2D*> joints;
    torso->getComponentsInChildren(joints, true);
    for (HingeJoint2D* j : joints) s.joints.push_back(j->joint());
    return s;
  }

  bool inBox2DsWorld(const Rigidbody2D* rb) {
    for (b2Body* b = world().b2().GetBodyList(); b; b = b->GetNext())
      if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(rb)) return true;
    return false;
  }

  GameObject* torso = nullptr;
  GameObject* arm = nullptr;
  GameObject* leg = nullptr;
  ContactLog* log = nullptr;
};

TEST_F(SwitchOffTest, ASwitchedOffTreeLeavesBox2DsWorldAndComesBackAsItWas) {
  const State before = state();
  ASSERT_EQ(before.shapes.size(), 4u);
  ASSERT_EQ(before.bodies.size(), 3u);
  const int bodies = world().bodyCount();
  const int joints = world().b2().GetJointCount();
  std::vector<Rigidbody2D*> rbs;
  torso->getComponentsInChildren(rbs);

  torso->setActive(false);
  EXPECT_EQ(world().bodyCount(), bodies - 3);
  EXPECT_EQ(world().b2().GetJointCount(), joints - 2);
  for (Rigidbody2D* rb : rbs) {
    EXPECT_EQ(rb->body(), nullptr) << rb->gameObject().name;
    EXPECT_FALSE(inBox2DsWorld(rb)) << rb->gameObject().name;
  }
  // Read while it is off, the settings and the mass are those it had.
  const State off = state();
  for (size_t i = 0; i < rbs.size(); ++i) {
    EXPECT_FLOAT_EQ(off.bodies[i].mass, before.bodies[i].mass);
    EXPECT_FLOAT_EQ(off.bodies[i].inertia, before.bodies[i].inertia);
    EXPECT_EQ(off.bodies[i].velocity, before.bodies[i].velocity);
  }
  frames(10);

  // Handed out somewhere else: everything as it was, its joints holding the new bodies.
  torso->transform().setPosition({-20, 8});
  torso->setActive(true);
  EXPECT_EQ(world().bodyCount(), bodies);
  EXPECT_EQ(world().b2().GetJointCount(), joints);
  const State after = state();
  ASSERT_EQ(after.shapes.size(), before.shapes.size());
  for (size_t i = 0; i < before.shapes.size(); ++i) {
    SCOPED_TRACE(i);
    const Shape &a = after.shapes[i], &b = before.shapes[i];
    EXPECT_EQ(a.fixtures, b.fixtures);
    EXPECT_EQ(a.group, Collider2D::layerFilter(kDollLayer).groupIndex);
    EXPECT_EQ(a.sensor, b.sensor);
    EXPECT_FLOAT_EQ(a.density, b.density);
    EXPECT_FLOAT_EQ(a.friction, b.friction);
    EXPECT_TRUE(a.userDataIsCollider);
    EXPECT_TRUE(a.onItsBody);
  }
  EXPECT_TRUE(after.shapes[1].sensor);
  for (size_t i = 0; i < before.bodies.size(); ++i) {
    SCOPED_TRACE(rbs[i]->gameObject().name);
    const Body &a = after.bodies[i], &b = before.bodies[i];
    EXPECT_NEAR(a.mass, b.mass, 1e-5f);
    EXPECT_NEAR(a.inertia, b.inertia, 1e-5f);
    EXPECT_NEAR(a.velocity.x, b.velocity.x, 1e-4f);
    EXPECT_NEAR(a.velocity.y, b.velocity.y, 1e-4f);
    EXPECT_NEAR(a.spin, b.spin, 1e-3f);
    EXPECT_TRUE(a.userDataIsBody);
    EXPECT_NEAR(rbs[i]->position().x - torso->transform().position().x,
                rbs[i]->transform().position().x - torso->transform().position().x, 1e-4f);
  }
  auto* armJoint = arm->getComponent<HingeJoint2D>();
  auto* legJoint = torso->getComponent<HingeJoint2D>();
  ASSERT_NE(armJoint->joint(), nullptr);
  ASSERT_NE(legJoint->joint(), nullptr);
  EXPECT_EQ(armJoint->joint()->GetBodyA(), arm->getComponent<Rigidbody2D>()->body());
  EXPECT_EQ(armJoint->joint()->GetBodyB(), torso->getComponent<Rigidbody2D>()->body());
  EXPECT_EQ(legJoint->joint()->GetBodyB(), leg->getComponent<Rigidbody2D>()->body());
  EXPECT_EQ(legJoint->joint()->GetUserData().pointer, reinterpret_cast<uintptr_t>(legJoint));
  EXPECT_TRUE(static_cast<const b2RevoluteJoint*>(legJoint->joint())->IsLimitEnabled());

  // The leg stays held: pushed away, it comes no further than its joint lets it.
  torso->getComponent<Rigidbody2D>()->setVelocity({});
  torso->getComponent<Rigidbody2D>()->setAngularVelocity(0);
  leg->getComponent<Rigidbody2D>()->addForce({0, -40}, ForceMode2D::Impulse);
  frames(30);
  EXPECT_LT((leg->transform().position() - torso->transform().position()).length(), 2.0f);
}

TEST_F(SwitchOffTest, ContactsEndWhenItGoesOffAndBeginAgainWhenItIsBack) {
  torso->getComponent<Rigidbody2D>()->setVelocity({});
  torso->getComponent<Rigidbody2D>()->setAngularVelocity(0);
  // A static zone over the doll's sensor and torso.
  GameObject* zone = scene().createObject("zone");
  zone->transform().setPosition(torso->transform().position());
  auto* zoneShape = zone->addComponent<BoxCollider2D>();
  zoneShape->setSize({3, 5});
  zoneShape->setTrigger(true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  frames(2);
  const size_t entered = zoneLog->entered.size();
  ASSERT_GE(entered, 3u);  // torso, arm and leg
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    torso->setActive(false);
    frames(2);  // reported with the next step
    EXPECT_EQ(zoneLog->exited.size(), zoneLog->entered.size()) << "every overlap ends as it goes off";
    torso->setActive(true);
    frames(2);
    EXPECT_EQ(zoneLog->entered.size(), entered * (round + 2));
  }

  // Falling balls: one on a layer the doll ignores passes through it, the other lands on it.
  zone->setActive(false);
  GameObject* ghost = ball({0.3f, 9}, 0.15f);
  ghost->layer = kGhostLayer;
  GameObject* stone = ball({-0.35f, 9}, 0.15f);
  auto* stoneLog = stone->addComponent<ContactLog>();
  log->collisions.clear();
  frames(90);
  ASSERT_FALSE(log->collisions.empty());
  EXPECT_EQ(log->collisions.front().gameObject, stone);
  EXPECT_EQ(stoneLog->collisions.front().gameObject, torso);
  EXPECT_EQ(stoneLog->collisions.front().rigidbody, torso->getComponent<Rigidbody2D>());
  EXPECT_LT(ghost->transform().position().y, torso->transform().position().y - 2);
}

}  // namespace
}  // namespace dv::test
