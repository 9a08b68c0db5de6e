/*
 * Holds the settings of one Box2D body and carries them across the times when that body does not
 * exist. ensureBody builds the body from the stored fields and the object's pose, then gathers the
 * colliders that belong to it; while it lives, most setters write both the field and the body, and
 * most getters prefer the body. onDisable copies speeds, sleep and mass back before destroying the
 * body, so the next onEnable can build an equivalent one. The world pointer is set in ensureBody
 * and cleared in leaveWorld or worldGone, and a body exists only while it is set.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"

namespace dv {

namespace {
b2BodyType toB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
b2Vec2 v2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

// Safe to reach after onDestroy has already run: leaveWorld then finds neither body nor world and
// does nothing.
Rigidbody2D::~Rigidbody2D() { leaveWorld(); }

void Rigidbody2D::awake() { ensureBody(); }

void Rigidbody2D::onEnable() {
  b2Body* b = ensureBody();
  if (!b) return;
  // Made before this object was last moved (in its awake).
  world()->pullPose(*link_);
  updateEnabled();
}

void Rigidbody2D::onDisable() {
  if (!body()) return;
  // Must come before destroyBody, since speeds, sleep and mass are read from the live body.
  keepBodyState();
  world()->linkOff(&*link_);
  destroyBody();
}

void Rigidbody2D::keepBodyState() {
  b2Body* b = body();
  velocity_ = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  angularVelocity_ = b->GetAngularVelocity() * kRad2Deg;
  startAwake_ = b->IsAwake();
  *massKept_ = b->GetType() == b2_dynamicBody;
  // Other body types have no mass of their own in Box2D, so nothing is kept for them and mass()
  // falls back to the setting.
  if (*massKept_) {
    *keptMass_ = mass();
    *keptInertia_ = inertia();
  }
}

void Rigidbody2D::onDestroy() { leaveWorld(); }

void Rigidbody2D::leaveWorld() {
  // Needs the world pointer to destroy the body, so that pointer is cleared last.
  destroyBody();
  if (PhysicsWorld* w = world()) {
    w->linkBack(&*link_);
    w->removeRigidbody(this);
  }
  *world_ = nullptr;
}

b2Body* Rigidbody2D::ensureBody() {
  if (link_->body) return link_->body;
  GameObject& o = gameObject();
  if (o.destroyed() || !o.activeInHierarchy()) return nullptr;
  PhysicsWorld& w = o.scene().extension<PhysicsWorld>();
  if (*world_ != &w) {
    // Forgetting made_ as well makes the body count as new in the next world: it goes through
    // addLink, and the pose comparison below is skipped.
    if (*world_) leaveWorld();  // moved to another scene while off
    *made_ = false;
    *world_ = &w;
    w.addRigidbody(this);
  }
  b2BodyDef def;
  def.type = toB2(type_);
  Vec2 p = o.transform().position().xy();
  def.position.Set(p.x, p.y);
  def.angle = o.transform().rotation() * kDeg2Rad;
  def.linearVelocity = v2(velocity_);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.bullet = continuous_;
  // A body made again after its object was off wakes if the object was moved meanwhile (a
  // pooled ragdoll thrown from where it died), as a body switched on again would.
  bool moved = *made_ && (p != link_->pose || o.transform().rotation() != link_->angle);
  *madeAgain_ = *made_;
  // A body that slept when it was switched off and whose object has not moved since stays asleep.
  def.awake = startAwake_ || moved;
  // May still be false when called from awake; onEnable applies the same condition again through
  // updateEnabled.
  def.enabled = simulated_ && isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  link_->body = w.b2().CreateBody(&def);
  link_->object = &o;
  link_->rigidbody = this;
  if (*made_) {
    w.linkBack(&*link_);
    w.insertLink(&*link_);
  } else {
    w.addLink(&*link_);
  }
  updateFreezeJoint();
  applyMass();
  // Colliders that woke before this body made bodies of their own or joined one further up,
  // and colliders that are on and lost their shapes with the body this one replaces.
  std::vector<Collider2D*>& cols = w.colliderScratch();
  // The list is shared by the world's bodies, so it is emptied before and after use. link_->body
  // is already set here, so an ensureBody call on this component from inside the loop returns at
  // once and leaves the list alone.
  cols.clear();
  o.getComponentsInChildren(cols);
  for (Collider2D* c : cols) {
    // A collider below another rigidbody belongs to that one.
    if (c->gameObject().getComponentInParent<Rigidbody2D>() != this) continue;
    if (!c->fixtures().empty() && c->attachedRigidbody() != this)
      c->rebuild();
    else if (c->fixtures().empty())
      c->attachShapes();
  }
  cols.clear();
  *made_ = true;
  *massKept_ = false;
  // Comes last, so joints waiting for this body find it with its colliders already handled.
  w.bodyMade(this);
  return link_->body;
}

void Rigidbody2D::destroyBody() {
  b2Body* b = link_->body;
  if (!b) return;
  PhysicsWorld* w = world();
  // DestroyBody would also destroy this joint and leave freezeJoint_ dangling, so it goes first.
  if (*freezeJoint_) {
    w->b2().DestroyJoint(*freezeJoint_);
    *freezeJoint_ = nullptr;
  }
  w->removeLink(&*link_);
  // Cleared before DestroyBody so that code called back during the destruction sees no body here.
  link_->body = nullptr;
  w->b2().DestroyBody(b);  // its fixtures and joints report back through the world's listener
}

// Only drops pointers and makes no Box2D calls; a later leaveWorld then has nothing to do.
void Rigidbody2D::worldGone() {
  link_->body = nullptr;
  *freezeJoint_ = nullptr;
  *world_ = nullptr;
}

void Rigidbody2D::updateEnabled() {
  if (b2Body* b = body()) b->SetEnabled(simulated_ && isActiveAndEnabled());
}

void Rigidbody2D::applyMass() {
  b2Body* b = body();
  if (!b) return;
  if (b->GetType() == b2_dynamicBody) {
    // Starts again from the fixtures, so an earlier override is not scaled a second time.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body's origin; this moves it to the centre of mass. With mass
    // 2, centre (1, 0) and I 5, ic is 3. If mass_ is 4, ic scales to 6 and the value handed back
    // is 6 + 4 * 1 = 10.
    float ic = md.I - md.mass * c2;
    if (!autoMass_) {
      // A body without fixtures has mass 0 here, which would divide by zero.
      if (md.mass > 0) ic *= mass_ / md.mass;
      md.mass = mass_;
    }
    if (inertiaSet_) ic = inertia_;
    md.I = ic + md.mass * c2;
    b->SetMassData(&md);
  }
  // Runs for every body type. The freeze joint carries no user data and is skipped.
  for (b2JointEdge* je = b->GetJointList(); je; je = je->next)
    if (auto* j = reinterpret_cast<Joint2D*>(je->joint->GetUserData().pointer)) j->bodyMassChanged();
}

void Rigidbody2D::updateFreezeJoint() {
  b2Body* b = body();
  if (!b) return;
  PhysicsWorld* w = world();
  if (*freezeJoint_) {
    w->b2().DestroyJoint(*freezeJoint_);
    *freezeJoint_ = nullptr;
  }
  if (!freezeX_ && !freezeY_) return;
  b2Body* ground = w->groundBody();
  if (freezeX_ && freezeY_) {
    b2RevoluteJointDef def;
    // Pins the body's origin but leaves it free to turn.
    def.Initialize(ground, b, b->GetPosition());
    *freezeJoint_ = w->b2().CreateJoint(&def);
  } else {
    // A spring-less wheel joint to the world leaves one axis free and holds the other.
    b2WheelJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    // The ground body sits at the origin, so a world position serves as its local anchor. The body
    // is held where it is at the time of this call.
    def.localAnchorA = b->GetPosition();
    def.localAnchorB.SetZero();
    // This is the axis left free: freezing x gives (0, 1), so the body still slides along y.
    def.localAxisA = freezeX_ ? b2Vec2(0, 1) : b2Vec2(1, 0);
    def.stiffness = 0;
    def.damping = 0;
    *freezeJoint_ = w->b2().CreateJoint(&def);
  }
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  type_ = type;
  if (b2Body* b = body()) {
    b->SetType(toB2(type));
    // SetType recomputes mass from the fixtures, so the mass and inertia settings have to be put
    // back.
    applyMass();
  }
}

float Rigidbody2D::mass() const {
  if (b2Body* b = body(); b && b->GetType() == b2_dynamicBody) return b->GetMass();
  if (*massKept_) return *keptMass_;
  return mass_;
}

void Rigidbody2D::setMass(float m) {
  // Zero and negative masses become a tiny positive one.
  mass_ = m > 0 ? m : 1e-4f;
  autoMass_ = false;
  *massKept_ = false;
  applyMass();
}

void Rigidbody2D::setUseAutoMass(bool on) {
  autoMass_ = on;
  *massKept_ = false;
  applyMass();
}

float Rigidbody2D::inertia() const {
  if (b2Body* b = body(); b && b->GetType() == b2_dynamicBody) {
    b2Vec2 c = b->GetLocalCenter();
    // Reverses the shift made in applyMass: 10 - 4 * 1 gives 6 again.
    return b->GetInertia() - b->GetMass() * b2Dot(c, c);
  }
  if (*massKept_) return *keptInertia_;
  return inertia_;
}

void Rigidbody2D::setInertia(float i) {
  inertia_ = i;
  // From now on the given value replaces the one derived from the shapes, even when the mass
  // changes later.
  inertiaSet_ = true;
  *massKept_ = false;
  applyMass();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  if (b2Body* b = body()) return {b->GetWorldCenter().x, b->GetWorldCenter().y};
  return transform().position().xy();
}

void Rigidbody2D::setGravityScale(float s) {
  gravityScale_ = s;
  if (b2Body* b = body()) b->SetGravityScale(s);
}

void Rigidbody2D::setLinearDamping(float d) {
  linearDamping_ = d;
  if (b2Body* b = body()) b->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDamping(float d) {
  angularDamping_ = d;
  if (b2Body* b = body()) b->SetAngularDamping(d);
}

Vec2 Rigidbody2D::velocity() const {
  if (b2Body* b = body()) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  if (b2Body* b = body()) b->SetLinearVelocity(v2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (b2Body* b = body()) return b->GetAngularVelocity() * kRad2Deg;
  return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float dps) {
  angularVelocity_ = dps;
  if (b2Body* b = body()) b->SetAngularVelocity(dps * kDeg2Rad);
}

Vec2 Rigidbody2D::pointVelocity(Vec2 p) const {
  if (b2Body* b = body()) {
    b2Vec2 v = b->GetLinearVelocityFromWorldPoint(v2(p));
    return {v.x, v.y};
  }
  return velocity_;
}

void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
  b2Body* b = body();
  // Without a dynamic body the force is dropped, not stored for later. The true passed below wakes
  // a sleeping body, which would otherwise ignore it.
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(v2(f), true);
  else
    b->ApplyForceToCenter(v2(f), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(v2(f), v2(p), true);
  else
    b->ApplyForce(v2(f), v2(p), true);
}

void Rigidbody2D::addTorque(float t, ForceMode2D mode) {
  b2Body* b = body();
  if (!b || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(t, true);
  else
    b->ApplyTorque(t, true);
}

void Rigidbody2D::setFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (b2Body* b = body()) {
    b->SetFixedRotation(on);
    if (on) b->SetAngularVelocity(0);
    // SetFixedRotation resets the mass data from the fixtures, so the settings are applied again.
    applyMass();
  }
}

void Rigidbody2D::setFreezePositionX(bool on) {
  freezeX_ = on;
  updateFreezeJoint();
}

void Rigidbody2D::setFreezePositionY(bool on) {
  freezeY_ = on;
  updateFreezeJoint();
}

// With a live body the field is left alone, because keepBodyState reads the sleep state from the
// body.
void Rigidbody2D::sleep() {
  if (b2Body* b = body())
    b->SetAwake(false);
  else
    startAwake_ = false;
}

void Rigidbody2D::wakeUp() {
  startAwake_ = true;
  if (b2Body* b = body()) b->SetAwake(true);
}

bool Rigidbody2D::isAwake() const {
  if (b2Body* b = body()) return b->IsAwake();
  return startAwake_;
}

Vec2 Rigidbody2D::position() const {
  if (b2Body* b = body()) return {b->GetPosition().x, b->GetPosition().y};
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  if (b2Body* b = body()) return b->GetAngle() * kRad2Deg;
  return transform().rotation();
}

void Rigidbody2D::setPosition(Vec2 p) {
  Vec3 cur = transform().position();
  // The object moves first and pullPose then carries the body after it. Without a body, ensureBody
  // picks up the pose later.
  transform().setPosition({p.x, p.y, cur.z});
  if (body()) world()->pullPose(*link_);
}

void Rigidbody2D::setRotation(float degrees) {
  transform().setRotation(degrees);
  if (body()) world()->pullPose(*link_);
}

void Rigidbody2D::setContinuousCollision(bool on) {
  continuous_ = on;
  if (b2Body* b = body()) b->SetBullet(on);
}

void Rigidbody2D::setSimulated(bool on) {
  simulated_ = on;
  // Only enables or disables the body, which stays in the world, unlike in onDisable.
  updateEnabled();
}

}  // namespace dv
