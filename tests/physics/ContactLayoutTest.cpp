// Laying a world's contacts out again changes where they live, nothing of what Box2D does
// with them: a world laid out every step goes on exactly as its twin that never is.
#include "platform/physics/ContactLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace dv::test {
namespace {

/// Begin and end of contacts, named by the bodies' places in their world's list.
class EventLog : public b2ContactListener {
 public:
  explicit EventLog(b2World& w) : world_(w) {}
  void BeginContact(b2Contact* c) override { note('+', c); }
  void EndContact(b2Contact* c) override { note('-', c); }
  std::string events;

 private:
  void note(char kind, b2Contact* c) {
    events += kind;
    events += std::to_string(indexOf(c->GetFixtureA()->GetBody())) + "/" + std::to_string(indexOf(c->GetFixtureB()->GetBody())) + " ";
  }
  int indexOf(const b2Body* b) const {
    int i = 0;
    for (const b2Body* o = world_.GetBodyList(); o && o != b; o = o->GetNext()) ++i;
    return i;
  }
  b2World& world_;
};

/// Ground of edges, a sensor, a crowd of boxes and balls dropped onto it, some jointed,
/// some fast (bullets); every few steps a body leaves and a new one is thrown in, as pools do.
struct Scenery {
  b2World world{b2Vec2(0, -10)};
  EventLog log{world};
  std::vector<b2Body*> crowd;
  int thrown = 0;

  Scenery() {
    world.SetContactListener(&log);
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    for (int i = 0; i < 40; ++i) {
      b2EdgeShape e;
      e.SetTwoSided({i - 20.0f, (i % 3) * 0.2f}, {i - 19.0f, ((i + 1) % 3) * 0.2f});
      ground->CreateFixture(&e, 0);
    }
    b2PolygonShape zone;
    zone.SetAsBox(3, 1, {5, 1}, 0);
    b2FixtureDef sd;
    sd.shape = &zone;
    sd.isSensor = true;
    ground->CreateFixture(&sd);
    for (int i = 0; i < 60; ++i) crowd.push_back(throwOne());
    for (int i = 0; i + 1 < 20; i += 2) {
      b2RevoluteJointDef j;
      j.Initialize(crowd[i], crowd[i + 1], crowd[i]->GetPosition());
      world.CreateJoint(&j);
    }
  }
  b2Body* throwOne() {
    const int n = thrown++;
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set((n * 7 % 30) - 15.0f, 2.0f + (n % 5) * 1.1f);
    d.angle = n * 0.3f;
    d.linearVelocity.Set((n % 7) - 3.0f, n % 4 == 0 ? -40.0f : 0.0f);
    d.bullet = n % 4 == 0;
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape box;
    box.SetAsBox(0.3f + (n % 3) * 0.1f, 0.25f);
    b2CircleShape ball;
    ball.m_radius = 0.3f;
    b2FixtureDef fd;
    fd.shape = n % 2 ? static_cast<b2Shape*>(&box) : &ball;
    fd.density = 1;
    fd.friction = 0.2f + (n % 4) * 0.2f;
    fd.restitution = n % 5 == 0 ? 0.5f : 0;
    b->CreateFixture(&fd);
    return b;
  }
  void step(int s) {
    world.Step(1.0f / 60, 8, 3);
    if (s % 7 == 3) {
      size_t victim = 20 + static_cast<size_t>(s) % (crowd.size() - 20);
      world.DestroyBody(crowd[victim]);
      crowd[victim] = throwOne();
    }
  }
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameWorld(const b2World& a, const b2World& b, int step) {
  ASSERT_EQ(a.GetBodyCount(), b.GetBodyCount());
  ASSERT_EQ(a.GetContactCount(), b.GetContactCount()) << "step " << step;
  for (const b2Body *x = a.GetBodyList(), *y = b.GetBodyList(); x; x = x->GetNext(), y = y->GetNext()) {
    ASSERT_TRUE(sameBits(x->GetPosition().x, y->GetPosition().x) && sameBits(x->GetPosition().y, y->GetPosition().y) &&
                sameBits(x->GetAngle(), y->GetAngle()) && sameBits(x->GetLinearVelocity().x, y->GetLinearVelocity().x) &&
                sameBits(x->GetAngularVelocity(), y->GetAngularVelocity()) && x->IsAwake() == y->IsAwake())
        << "step " << step;
  }
  for (const b2Contact *x = a.GetContactList(), *y = b.GetContactList(); x; x = x->GetNext(), y = y->GetNext()) {
    ASSERT_EQ(x->IsTouching(), y->IsTouching());
    ASSERT_EQ(x->GetManifold()->pointCount, y->GetManifold()->pointCount);
    for (int i = 0; i < x->GetManifold()->pointCount; ++i)
      ASSERT_TRUE(sameBits(x->GetManifold()->points[i].normalImpulse, y->GetManifold()->points[i].normalImpulse));
  }
}

TEST(ContactLayoutTest, AWorldLaidOutAgainGoesOnExactlyAsItsTwin) {
  for (int every : {1, 5}) {
    Scenery plain, laidOut;
    ContactLayout layout;
    layout.reserve(1000);
    int moved = 0;
    for (int s = 0; s < 400; ++s) {
      plain.step(s);
      laidOut.step(s);
      if (s % every == 0) {
        const std::string before = laidOut.log.events;
        moved += layout.compact(laidOut.world);
        EXPECT_EQ(laidOut.log.events, before) << "laying out reports no contact";
      }
      expectSameWorld(plain.world, laidOut.world, s);
    }
    EXPECT_GT(moved, 400 / every * 50) << "the crowd lies on the ground: many contacts each time";
    EXPECT_EQ(plain.log.events, laidOut.log.events);
    EXPECT_NE(plain.log.events.find('-'), std::string::npos) << "contacts ended on the way";
  }
}

TEST(ContactLayoutTest, ContactsLaidOutLieInListOrderInMemory) {
  Scenery s;
  for (int i = 0; i < 300; ++i) s.step(i);
  ContactLayout layout;
  layout.reserve(1000);
  const int contacts = s.world.GetContactCount();
  ASSERT_EQ(layout.compact(s.world), contacts);
  // The newest comes first in the list and took the highest block.
  int descending = 0;
  for (const b2Contact* c = s.world.GetContactList(); c && c->GetNext(); c = c->GetNext())
    descending += reinterpret_cast<uintptr_t>(c->GetNext()) < reinterpret_cast<uintptr_t>(c);
  EXPECT_EQ(descending, contacts - 1);
}

TEST(ContactLayoutTest, WithoutRoomForEveryContactTheWorldIsLeftAsItIs) {
  Scenery s;
  for (int i = 0; i < 60; ++i) s.step(i);
  std::vector<const b2Contact*> before;
  for (const b2Contact* c = s.world.GetContactList(); c; c = c->GetNext()) before.push_back(c);
  ASSERT_GT(before.size(), 10u);
  ContactLayout layout;
  layout.reserve(static_cast<int>(before.size()) / 2);
  EXPECT_EQ(layout.compact(s.world), 0);
  size_t i = 0;
  for (const b2Contact* c = s.world.GetContactList(); c; c = c->GetNext(), ++i) ASSERT_EQ(c, before[i]);
  EXPECT_EQ(i, before.size());
}

class WorldContactLayoutTest : public PhysicsTest {};

TEST_F(WorldContactLayoutTest, TheGamesWorldLaysItsContactsOutAsItSteps) {
  ground();
  for (int i = 0; i < 30; ++i) ball({(i % 10) - 5.0f, 1.0f + (i / 10) * 1.2f}, 0.4f);
  while (world().stepCount() < PhysicsWorld::kStepsBetweenContactLayouts) frames(1);
  const long first = world().contactsLaidOut();
  EXPECT_GE(first, 10) << "the balls lie on the ground and on each other";
  while (world().stepCount() < 2 * PhysicsWorld::kStepsBetweenContactLayouts) frames(1);
  EXPECT_GT(world().contactsLaidOut(), first);
}

}  // namespace
}  // namespace dv::test
