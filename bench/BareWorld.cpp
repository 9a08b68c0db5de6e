#include "BareWorld.h"

#include <algorithm>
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

namespace {
void copyJoint(b2World& world, b2Joint* j, b2Body* a, b2Body* b) {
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
    world.CreateJoint(&d);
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
    world.CreateJoint(&d);
  }
}
}  // namespace

BareWorld::BareWorld(b2World& source)
    : source_(source), world_(std::make_unique<b2World>(source.GetGravity())), filter_(std::make_unique<LayerFilter>()) {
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
  for (b2Body* b : order) copyBody(b);
  std::vector<b2Joint*> joints;
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
    b2Joint* j = *it;
    auto a = copies_.find(j->GetBodyA()), b = copies_.find(j->GetBodyB());
    if (a == copies_.end() || b == copies_.end()) continue;
    copyJoint(*world_, j, a->second.copy, b->second.copy);
    copiedJoints_.insert(j);
  }
  listBodies();
  // Find the contacts the source already has, so the first step does not pay for them.
  world_->Step(0, kVelocityIterations, kPositionIterations);
}

void BareWorld::listBodies() {
  listed_.clear();
  for (b2Body* b = source_.GetBodyList(); b; b = b->GetNext()) {
    const Followed& f = copies_.at(b);
    listed_.push_back({b, b->GetUserData().pointer, f.copy, f.enabled});
  }
}

bool BareWorld::noteSwitches(int step) {
  size_t i = 0;
  for (b2Body* b = source_.GetBodyList(); b; b = b->GetNext(), ++i) {
    if (i == listed_.size() || listed_[i].source != b || listed_[i].userData != b->GetUserData().pointer) return false;
    Listed& l = listed_[i];
    if (b->IsEnabled() == l.enabled) continue;
    l.enabled = b->IsEnabled();
    changes_.push_back({step, l.copy, l.enabled, b->GetTransform(), b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake()});
  }
  return i == listed_.size();
}

b2Body* BareWorld::copyBody(b2Body* b) {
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
  def.userData.pointer = b->GetUserData().pointer;  // tells a new body from an old one at the same address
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
  copies_[b] = {copy, def.enabled};
  return copy;
}

void BareWorld::copyJoints(b2Body* b) {
  for (b2JointEdge* e = b->GetJointList(); e; e = e->next) {
    b2Joint* j = e->joint;
    if (copiedJoints_.count(j)) continue;
    auto a = copies_.find(j->GetBodyA()), other = copies_.find(j->GetBodyB());
    if (a == copies_.end() || other == copies_.end()) continue;
    copyJoint(*world_, j, a->second.copy, other->second.copy);
    copiedJoints_.insert(j);
  }
}

void BareWorld::noteChanges(int step) {
  if (noteSwitches(step)) return;
  // The game made or removed bodies: find which, by address.
  for (const Listed& l : listed_) copies_[l.source].enabled = l.enabled;
  std::unordered_set<const b2Body*> present;
  present.reserve(copies_.size() + 64);
  std::vector<b2Body*> made;
  for (b2Body* b = source_.GetBodyList(); b; b = b->GetNext()) {
    present.insert(b);
    auto it = copies_.find(b);
    if (it != copies_.end() && it->second.copy->GetUserData().pointer != b->GetUserData().pointer) {
      // A body made where a removed one was: the old one's copy goes, a new one comes.
      changes_.push_back({step, it->second.copy, false, {}, {}, 0, false});
      copies_.erase(it);
      it = copies_.end();
    }
    if (it == copies_.end()) {
      made.push_back(b);
      continue;
    }
    if (b->IsEnabled() == it->second.enabled) continue;
    it->second.enabled = b->IsEnabled();
    changes_.push_back({step, it->second.copy, b->IsEnabled(), b->GetTransform(), b->GetLinearVelocity(),
                        b->GetAngularVelocity(), b->IsAwake()});
  }
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    // Removed from the game's world: out of the copy's steps as well.
    if (it->second.enabled) changes_.push_back({step, it->second.copy, false, {}, {}, 0, false});
    it = copies_.erase(it);
  }
  // Made by the game since: copied now (untimed, as the copy was), switched on at its step.
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    b2Body* b = *it;
    bool enabled = b->IsEnabled();
    b2Body* copy = copyBody(b);
    copy->SetEnabled(false);
    copies_[b].enabled = enabled;
    if (enabled)
      changes_.push_back({step, copy, true, b->GetTransform(), b->GetLinearVelocity(), b->GetAngularVelocity(), b->IsAwake()});
  }
  // A joint on a body made since is as new as the body, even where Box2D put it in the
  // memory of a joint removed before (a ragdoll handed out again).
  for (b2Body* b : made)
    for (b2JointEdge* e = b->GetJointList(); e; e = e->next) copiedJoints_.erase(e->joint);
  for (b2Body* b : made) copyJoints(b);
  listBodies();
}

void BareWorld::replay(int steps, float dt) {
  size_t next = 0;
  for (int s = 0; s < steps; ++s) {
    for (; next < changes_.size() && changes_[next].step <= s; ++next) {
      const Change& c = changes_[next];
      if (!c.enabled) {
        c.copy->SetEnabled(false);
        continue;
      }
      c.copy->SetTransform(c.transform.p, c.transform.q.GetAngle());
      c.copy->SetLinearVelocity(c.linearVelocity);
      c.copy->SetAngularVelocity(c.angularVelocity);
      c.copy->SetEnabled(true);
      c.copy->SetAwake(c.awake);
    }
    step(dt);
  }
}

BareWorld::~BareWorld() = default;

void BareWorld::step(float dt) { stepWorld(*world_, dt); }

void BareWorld::stepWorld(b2World& world, float dt) { world.Step(dt, kVelocityIterations, kPositionIterations); }

}  // namespace dv::bench
