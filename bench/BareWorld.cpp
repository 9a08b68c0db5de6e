#include "BareWorld.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace dv::bench {

namespace {
// The game world steps with these iterations (see PhysicsWorld.cpp).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

// Each copied fixture carries its layer + 1 in its user data (0: no collider behind it).
class BareWorld::LayerFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    auto la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
    if (!la || !lb) return true;
    return Physics2D::layersCollide(static_cast<int>(la - 1), static_cast<int>(lb - 1));
  }
};

BareWorld::BareWorld(b2World& source)
    : world_(std::make_unique<b2World>(source.GetGravity())), filter_(std::make_unique<LayerFilter>()) {
  world_->SetContactFilter(filter_.get());
  world_->SetContinuousPhysics(source.GetContinuousPhysics());
  world_->SetAllowSleeping(source.GetAllowSleeping());
  // Bodies, fixtures and joints in the order the game made them (Box2D lists the newest first). The order sets
  // the broad phase's proxy numbers, and with them which body of a new pair Box2D searches
  // for an existing contact: copied newest first, the level's ground (one body with every
  // ground edge, and a contact with everything lying on it) would come last and be searched
  // for every pair near the ground, work the game's world never does.
  std::vector<b2Body*> order;
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
  std::reverse(order.begin(), order.end());
  std::unordered_map<const b2Body*, b2Body*> copies;
  for (b2Body* b : order) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.allowSleep = b->IsSleepingAllowed();
    def.awake = b->IsAwake();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = world_->CreateBody(&def);
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
      b2Fixture* f = *it;
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      if (auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer))
        fd.userData.pointer = static_cast<uintptr_t>(c->filterLayer()) + 1;
      copy->CreateFixture(&fd);
    }
    // The game may set a mass of its own after the fixtures.
    b2MassData mass;
    b->GetMassData(&mass);
    if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
    copies[b] = copy;
  }
  std::vector<b2Joint*> joints;
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
    b2Joint* j = *it;
    b2Body* a = copies[j->GetBodyA()];
    b2Body* b = copies[j->GetBodyB()];
    if (!a || !b) continue;
    if (j->GetType() == e_wheelJoint) {
      auto* w = static_cast<const b2WheelJoint*>(j);
      b2WheelJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.collideConnected = w->GetCollideConnected();
      d.localAnchorA = w->GetLocalAnchorA();
      d.localAnchorB = w->GetLocalAnchorB();
      d.localAxisA = w->GetLocalAxisA();
      d.enableLimit = w->IsLimitEnabled();
      d.lowerTranslation = w->GetLowerLimit();
      d.upperTranslation = w->GetUpperLimit();
      d.enableMotor = w->IsMotorEnabled();
      d.maxMotorTorque = w->GetMaxMotorTorque();
      d.motorSpeed = w->GetMotorSpeed();
      d.stiffness = w->GetStiffness();
      d.damping = w->GetDamping();
      world_->CreateJoint(&d);
    } else if (j->GetType() == e_revoluteJoint) {
      auto* r = static_cast<const b2RevoluteJoint*>(j);
      b2RevoluteJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.collideConnected = r->GetCollideConnected();
      d.localAnchorA = r->GetLocalAnchorA();
      d.localAnchorB = r->GetLocalAnchorB();
      d.referenceAngle = r->GetReferenceAngle();
      d.enableLimit = r->IsLimitEnabled();
      d.lowerAngle = r->GetLowerLimit();
      d.upperAngle = r->GetUpperLimit();
      d.enableMotor = r->IsMotorEnabled();
      d.maxMotorTorque = r->GetMaxMotorTorque();
      d.motorSpeed = r->GetMotorSpeed();
      world_->CreateJoint(&d);
    }
  }
  // Find the contacts the source already has, so the first step does not pay for them.
  world_->Step(0, kVelocityIterations, kPositionIterations);
}

BareWorld::~BareWorld() = default;

void BareWorld::step(float dt) { stepWorld(*world_, dt); }

void BareWorld::stepWorld(b2World& world, float dt) { world.Step(dt, kVelocityIterations, kPositionIterations); }

}  // namespace dv::bench
