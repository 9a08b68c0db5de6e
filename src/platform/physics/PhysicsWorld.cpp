#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace dv {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Contacts the layout keeps room for, per body: a crowd piled on the ground has two or three.
constexpr int kContactLayoutRoomPerBody = 4;

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// What a ray on the layers of the mask may stop at: no trigger, no shape of Box2D's own.
Collider2D* rayTarget(b2Fixture* f, uint32_t mask) {
  if (f->IsSensor()) return nullptr;
  Collider2D* c = colliderOf(f);
  return c && (mask & layerBit(c->gameObject().layer)) ? c : nullptr;
}

// The slack grows with the value: 0.00001 near zero, about 0.001 at 100. It absorbs the rounding
// of poses that went through degrees, radians and parent transforms, which would otherwise look
// like moves.
bool sameValue(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); }
}  // namespace

// Adds up the transform versions from the object up to the root, or up to `stop`, which is left
// out. The 1 added per level makes the depth count too: versions 4 and 2 give 5 + 3 = 8, and a new
// parent at version 0 would make it 9.
unsigned detail::chainSignature(const GameObject* o, const GameObject* stop) {
  unsigned s = 0;
  for (; o && o != stop; o = o->parent()) s += o->transform().version() + 1;
  return s;
}

bool ContactFilter2D::accepts(const Collider2D& c) const {
  if (!useTriggers && c.isTrigger()) return false;
  // Reads the object's layer as it is now, not the collider's filterLayer(), so a query sees a new
  // layer before the next step does. A layer outside 0 to 31 has no bit and fails every mask.
  if (useLayerMask && !(layerMask & layerBit(c.gameObject().layer))) return false;
  return true;
}

// Contact listener, layer filter and the listener that hears of fixtures and joints that Box2D
// removes along with their body.
class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Callbacks(PhysicsWorld& w) : w_(w) {}

  // Box2D calls this in the middle of its step, when bodies and fixtures must not be made or
  // destroyed, so the contact is only queued for dispatchContacts(). One sensor among the two
  // fixtures is enough to make it a trigger report.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    if (fa->IsSensor() || fb->IsSensor()) {
      w_.pending_.push_back({PendingContact::TriggerEnter, Ref<Collider2D>(a), Ref<Collider2D>(b), {}, {}});
      return;
    }
    // Called before the solver runs, so the velocities are those that met.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Without a manifold point, the middle between the two centres of mass serves as the contact
    // point.
    b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    // B's velocity minus A's, which is A's view. With A moving right at 3 and B at rest this is
    // (-3, 0); B is later given the negated value, (3, 0).
    b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
    w_.pending_.push_back({PendingContact::Collision, Ref<Collider2D>(a), Ref<Collider2D>(b), {rel.x, rel.y}, {p.x, p.y}});
  }

  void EndContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Solid contacts have no exit report. Box2D also ends contacts when a fixture or body is taken
    // out between steps; such an exit stays queued until the next step delivers it.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    w_.pending_.push_back({PendingContact::TriggerExit, Ref<Collider2D>(a), Ref<Collider2D>(b), {}, {}});
  }

  // Replaces Box2D's own test of category and mask bits with the layer matrix. A fixture that
  // carries no layer collides with everything.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    int a = 0, b = 0;
    if (!Collider2D::fixtureLayer(*fa, a) || !Collider2D::fixtureLayer(*fb, b)) return true;
    return Physics2D::layersCollide(a, b);
  }

  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->jointDestroyed();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (auto* c = colliderOf(fixture)) c->fixtureDestroyed(fixture);
  }

 private:
  PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  Vec2 g = Physics2D::defaultGravity();
  world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
  callbacks_ = std::make_unique<Callbacks>(*this);
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  matrixVersion_ = Physics2D::layerMatrixVersion();
  links_.reserve(64);
  colliders_.reserve(64);
  idleColliders_.reserve(64);
  waitingJoints_.reserve(64);
  colliderScratch_.reserve(64);
  rayCandidates_.reserve(1024);
  rayStrips_.reserve(4096);
  pending_.reserve(64);
}

void PhysicsWorld::keepRoomForContacts() {
  // In steps of 256, so a level's load grows it a few times, not once per body.
  const int wanted = (world_->GetBodyCount() + bodiesOff_ + 255) / 256 * 256;
  if (wanted <= contactRoom_) return;
  b2BlockAllocator* blocks = world_->GetContactManager().m_allocator;
  // Every contact type is a b2Contact with nothing added: one size of block. Taking the
  // blocks and handing them back leaves them on the allocator's free list.
  std::vector<void*> taken(static_cast<size_t>(wanted));
  for (void*& b : taken) b = blocks->Allocate(sizeof(b2Contact));
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) blocks->Free(*it, sizeof(b2Contact));
  contactRoom_ = wanted;
  contactLayout_.reserve(wanted * kContactLayoutRoomPerBody);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive their world (an object moved to another scene) must not touch it.
  for (auto* c : colliders_) c->worldGone();
  for (auto* c : idleColliders_) c->worldGone();
  for (auto* j : joints_) j->worldGone();
  for (auto* rb : rigidbodies_) rb->worldGone();
  // The components have let go by now, so nothing that happens to the Box2D world from here on may
  // be reported to them.
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

// Leaves depth and order to the next sortLinks(), unlike insertLink(), which puts the link in its
// place at once.
void PhysicsWorld::addLink(detail::BodyLink* link) {
  links_.push_back(link);
  linksDirty_ = true;
  recordPose(*link);
}

void PhysicsWorld::insertLink(detail::BodyLink* link) {
  recordPose(*link);
  int d = 0;
  for (const GameObject* o = link->object->parent(); o; o = o->parent()) ++d;
  link->depth = d;
  if (linksDirty_) {
    links_.push_back(link);  // sorted at the next step anyway
    return;
  }
  // Goes behind the links of equal depth: a new link of depth 1 in a list with depths 0, 1, 1, 2
  // lands just before the 2. The list stays sorted without being marked dirty.
  auto at = std::find_if(links_.begin(), links_.end(), [d](const detail::BodyLink* l) { return l->depth > d; });
  links_.insert(at, link);
}

void PhysicsWorld::linkOff(detail::BodyLink* link) {
  // The flag makes repeated calls count once, so bodiesOff_ stays in line with the links that are
  // off.
  if (link->off) return;
  link->off = true;
  ++bodiesOff_;
}

void PhysicsWorld::linkBack(detail::BodyLink* link) {
  if (!link->off) return;
  link->off = false;
  --bodiesOff_;
}

void PhysicsWorld::removeLink(detail::BodyLink* link) {
  auto it = std::find(links_.begin(), links_.end(), link);
  // Erasing keeps the others in order, so no new sort is needed.
  if (it != links_.end()) links_.erase(it);
}

void PhysicsWorld::removeCollider(Collider2D* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it != colliders_.end()) colliders_.erase(it);
  auto idle = std::find(idleColliders_.begin(), idleColliders_.end(), c);
  if (idle != idleColliders_.end()) idleColliders_.erase(idle);
}

// An idle collider is skipped by prepareStep() but still told when the world goes. One that is not
// in the step list is left alone, so a second call cannot list it twice.
void PhysicsWorld::suspendCollider(Collider2D* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  idleColliders_.push_back(c);
}

void PhysicsWorld::resumeCollider(Collider2D* c) {
  auto it = std::find(idleColliders_.begin(), idleColliders_.end(), c);
  if (it == idleColliders_.end()) return;
  idleColliders_.erase(it);
  colliders_.push_back(c);
}

void PhysicsWorld::removeRigidbody(Rigidbody2D* rb) {
  auto it = std::find(rigidbodies_.begin(), rigidbodies_.end(), rb);
  if (it != rigidbodies_.end()) rigidbodies_.erase(it);
}

void PhysicsWorld::removeJoint(Joint2D* j) {
  auto it = std::find(joints_.begin(), joints_.end(), j);
  if (it != joints_.end()) joints_.erase(it);
}

void PhysicsWorld::waitForBody(Joint2D* j) {
  // Listed at most once, since both create() and jointDestroyed() may ask for the same joint.
  if (std::find(waitingJoints_.begin(), waitingJoints_.end(), j) == waitingJoints_.end()) waitingJoints_.push_back(j);
}

void PhysicsWorld::stopWaiting(Joint2D* j) {
  auto it = std::find(waitingJoints_.begin(), waitingJoints_.end(), j);
  if (it != waitingJoints_.end()) waitingJoints_.erase(it);
}

// Tries each joint that waits for this body once. A joint leaves the list before its call, because
// it may put itself back. With joints 1, 2, 3 waiting and joint 1 still lacking its other body,
// the list becomes 2, 3, 1 and `end` drops to 2, so joint 1 is not tried again in this loop.
void PhysicsWorld::bodyMade(Rigidbody2D* rb) {
  size_t end = waitingJoints_.size();
  for (size_t i = 0; i < end;) {
    Joint2D* j = waitingJoints_[i];
    if (j->connectedBody() != rb && j->attachedRigidbody() != rb) {
      ++i;
      continue;
    }
    waitingJoints_.erase(waitingJoints_.begin() + static_cast<long>(i));
    --end;
    j->bodyMade();  // waiting for its other body, it goes back behind `end`
  }
}

// Marks the object's present pose as known, so pullPose() does not take it for a move of the game.
void PhysicsWorld::recordPose(detail::BodyLink& link) {
  const Transform& t = link.object->transform();
  link.pose = t.position().xy();
  link.angle = t.rotation();
  link.signature = detail::chainSignature(link.object);
}

void PhysicsWorld::pullPose(detail::BodyLink& link) {
  unsigned sig = detail::chainSignature(link.object);
  // The usual case: nothing in the chain changed, so no world pose has to be worked out.
  if (sig == link.signature) return;
  const Transform& t = link.object->transform();
  Vec2 p = t.position().xy();
  float a = t.rotation();
  // A changed signature does not prove a move: a transform may have been written with the same
  // values. The body is placed anew only when the pose really differs.
  if (!sameValue(p.x, link.pose.x) || !sameValue(p.y, link.pose.y) || !sameValue(a, link.angle)) {
    link.body->SetTransform({p.x, p.y}, a * kDeg2Rad);
    // SetTransform() does not wake a body; one that sleeps would hang in the air at its new place.
    if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
  }
  link.pose = p;
  link.angle = a;
  link.signature = sig;
}

void PhysicsWorld::prepareStep() {
  unsigned mv = Physics2D::layerMatrixVersion();
  bool refilterAll = mv != matrixVersion_;
  matrixVersion_ = mv;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (refilterAll) c->refreshFilter();
    if (c->needsStepCheck(c->gameObject().layer)) c->prepareStep();
  }
  for (auto* link : links_) {
    if (!link->body->IsEnabled()) continue;
    pullPose(*link);
    link->prevPosition = link->body->GetPosition();
    link->prevAngle = link->body->GetAngle();
  }
}

void PhysicsWorld::sortLinks() {
  // Parents before children, so a child's world pose is set against its parent's new pose.
  // Depths change only with the links or the scene's hierarchy.
  unsigned hv = scene_.hierarchyVersion();
  if (!linksDirty_ && hv == hierarchyVersion_) return;
  linksDirty_ = false;
  hierarchyVersion_ = hv;
  bool sorted = true;
  for (size_t i = 0; i < links_.size(); ++i) {
    int d = 0;
    for (const GameObject* o = links_[i]->object->parent(); o; o = o->parent()) ++d;
    links_[i]->depth = d;
    // The order is checked while the depths are refreshed, so a list still in order is not sorted.
    if (i > 0 && links_[i - 1]->depth > d) sorted = false;
  }
  if (!sorted)
    std::stable_sort(links_.begin(), links_.end(),
                     [](const detail::BodyLink* a, const detail::BodyLink* b) { return a->depth < b->depth; });
}

void PhysicsWorld::writePoses() {
  sortLinks();
  // One pass, parents first: a link's pose is recorded right after it is written, since
  // nothing later in the pass moves its ancestors.
  for (auto* link : links_) {
    b2Body* body = link->body;
    if (!body->IsEnabled()) continue;
    b2BodyType type = body->GetType();
    if (type == b2_dynamicBody || (type == b2_kinematicBody && !link->object->parent())) {
      // A sleeping body whose object nothing moved has nothing to write. Nothing of the game
      // runs between the step's start, which took every object's moves, and here: only an
      // ancestor written earlier in this pass can have moved it, and a top-level one has none.
      if (!body->IsAwake() && (link->depth == 0 || detail::chainSignature(link->object) == link->signature)) continue;
      b2Vec2 p = body->GetPosition();
      // Recorded as recordPose() would read it back, without reading the parents again.
      Transform::WorldPose placed = link->object->transform().setWorldPose({p.x, p.y}, body->GetAngle() * kRad2Deg);
      link->pose = placed.xy;
      link->angle = placed.degrees;
      link->signature = detail::chainSignature(link->object);
      continue;
    }
    // The step's start took the game's moves of every body it steps; only a written ancestor
    // can have moved a static or carried one since, and a top-level one has none.
    if (link->depth == 0) continue;
    if (type == b2_kinematicBody) followParent(*link);
    if (detail::chainSignature(link->object) != link->signature) recordPose(*link);
  }
}

void PhysicsWorld::followParent(detail::BodyLink& link) {
  // A kinematic body below another object is carried by the hierarchy (the sword on the car):
  // it goes where its object now is and moves on with the carrying body's velocity, so its
  // contacts report how fast it hits.
  pullPose(link);
  b2Body* body = link.body;
  // The search starts at the parent, so the body's own Rigidbody2D is not taken for its carrier.
  if (Rigidbody2D* carrier = link.object->parent()->getComponentInParent<Rigidbody2D>())
    if (b2Body* cb = carrier->body(); cb && cb->IsEnabled()) {
      // The speed at this point includes the carrier's spin: moving right at 5 and turning at 1
      // radian per second, a carrier gives a body 2 above its centre of mass a speed of 3 to the
      // right. pullPose() has to come first, as the body's position is used here.
      body->SetLinearVelocity(cb->GetLinearVelocityFromWorldPoint(body->GetPosition()));
      body->SetAngularVelocity(cb->GetAngularVelocity());
    }
}

void PhysicsWorld::step(float dt) {
  if (dt <= 0) return;
  if (interpolating_) endInterpolatedRender();
  prepareStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  ++steps_;
  // Right after a step no contact waits for filtering, so every one is made again as it was.
  if (steps_ % kStepsBetweenContactLayouts == 0) contactsLaidOut_ += contactLayout_.compact(*world_);
  writePoses();
  dispatchContacts();
}

void PhysicsWorld::beginInterpolatedRender(float alpha) {
  if (interpolating_) endInterpolatedRender();
  saved_.clear();
  // 0 shows the pose before the last step, 1 the pose after it.
  alpha = clamp01(alpha);
  for (auto* link : links_) {
    Rigidbody2D* rb = link->rigidbody;
    if (!rb || !rb->interpolate() || !link->body->IsEnabled() || link->body->GetType() == b2_staticBody) continue;
    Transform& t = link->object->transform();
    // Local poses are saved, so putting them back does not depend on where a parent is at that
    // moment.
    saved_.push_back({link->object, t.localPosition(), t.localRotation()});
  }
  // links_ is ordered parents first since the last step.
  for (auto* link : links_) {
    Rigidbody2D* rb = link->rigidbody;
    if (!rb || !rb->interpolate() || !link->body->IsEnabled() || link->body->GetType() == b2_staticBody) continue;
    b2Vec2 cur = link->body->GetPosition();
    // A body that went from x = 1 to x = 2 is drawn at 1.25 for an alpha of 0.25.
    b2Vec2 p = link->prevPosition + alpha * (cur - link->prevPosition);
    // Box2D angles do not wrap at a full turn, so a plain lerp from 350 to 370 degrees turns the
    // short way.
    float a = lerp(link->prevAngle, link->body->GetAngle(), alpha);
    Transform& t = link->object->transform();
    t.setPosition({p.x, p.y, t.position().z});
    t.setRotation(a * kRad2Deg);
  }
  interpolating_ = true;
}

void PhysicsWorld::endInterpolatedRender() {
  if (!interpolating_) return;
  // Even if this raises the transform versions, the next pullPose() finds the poses equal within
  // sameValue() and leaves the bodies alone.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    Transform& t = it->object->transform();
    t.setLocalPosition(it->localPosition);
    t.setLocalRotation(it->localRotation);
  }
  saved_.clear();
  interpolating_ = false;
}

namespace {
bool receives(const GameObject& o) { return !o.destroying() && o.activeInHierarchy(); }
}  // namespace

void PhysicsWorld::deliverCollision(Collider2D& self, Collider2D& other, Vec2 rel, Vec2 point) {
  Collision2D c;
  c.gameObject = &other.reportedObject();
  c.collider = &other;
  c.otherCollider = &self;
  c.rigidbody = other.attachedRigidbody();
  c.relativeVelocity = rel;
  c.point = point;
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  // A collider below its body reports to both its own object and the body's; when they are the
  // same object it is told once.
  if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
  for (GameObject* o : targets) {
    // Asked just before each target's turn, because handlers on the first object may have switched
    // off or destroyed the second.
    if (!o || !receives(*o)) continue;
    const auto& comps = o->components();
    // The size is read anew each round, since a handler may add components, and the loop ends once
    // a handler has destroyed the object.
    for (size_t i = 0; i < comps.size() && !o->destroyed(); ++i) comps[i]->onCollisionEnter2D(c);
  }
}

void PhysicsWorld::deliverTrigger(Collider2D& self, Collider2D& other, bool enter) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
  for (GameObject* o : targets) {
    if (!o || !receives(*o)) continue;
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size() && !o->destroyed(); ++i) {
      if (enter)
        comps[i]->onTriggerEnter2D(other);
      else
        comps[i]->onTriggerExit2D(other);
    }
  }
}

void PhysicsWorld::dispatchContacts() {
  // A handler that steps the world again ends up here. Its reports are left to the outer loop,
  // whose list must not be cleared under it.
  if (dispatching_) return;
  dispatching_ = true;
  // Handlers may switch objects off, which ends contacts and queues more reports: index loop.
  for (size_t i = 0; i < pending_.size(); ++i) {
    PendingContact e = std::move(pending_[i]);  // a handler may add reports and move the list
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    // One of the colliders was destroyed after the contact was queued.
    if (!a || !b) continue;
    switch (e.kind) {
      case PendingContact::Collision:
        deliverCollision(*a, *b, e.relativeVelocity, e.point);
        // Both references are looked up again, as the first side's handlers may have destroyed
        // either collider. The velocity is negated for the other side's view.
        if ((a = e.a.get()) && (b = e.b.get())) deliverCollision(*b, *a, -e.relativeVelocity, e.point);
        break;
      case PendingContact::TriggerEnter:
      case PendingContact::TriggerExit: {
        bool enter = e.kind == PendingContact::TriggerEnter;
        deliverTrigger(*a, *b, enter);
        if ((a = e.a.get()) && (b = e.b.get())) deliverTrigger(*b, *a, enter);
        break;
      }
    }
  }
  // The loop reads the size anew each time, so reports queued by handlers have been delivered as
  // well.
  pending_.clear();
  dispatching_ = false;
}

namespace {
class RayCallback : public b2RayCastCallback {
 public:
  explicit RayCallback(uint32_t mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = rayTarget(f, mask_);
    if (!c) return -1;
    hit.collider = c;
    hit.point = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    hit.fraction = fraction;
    return fraction;  // keep looking for anything closer
  }
  RaycastHit2D hit;

 private:
  uint32_t mask_;
};

class OverlapCallback : public b2QueryCallback {
 public:
  OverlapCallback(const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                  std::span<Collider2D*> results, int count, const b2Body* skip)
      : shape_(shape), xf_(xf), filter_(filter), results_(results), count_(count), skip_(skip) {}
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody() == skip_) return true;
    Collider2D* c = colliderOf(f);
    if (!c || !filter_.accepts(*c)) return true;
    // A collider made of several fixtures is listed once. Results of earlier calls are checked
    // too, as the count may start above zero.
    for (int i = 0; i < count_; ++i)
      if (results_[i] == c) return true;
    const b2Shape* other = f->GetShape();
    const b2Transform& oxf = f->GetBody()->GetTransform();
    for (int32 ci = 0; ci < shape_.GetChildCount(); ++ci)
      for (int32 oi = 0; oi < other->GetChildCount(); ++oi)
        if (b2TestOverlap(&shape_, ci, other, oi, xf_, oxf)) {
          results_[count_++] = c;
          // Returning false ends the query once the results are full.
          return count_ < static_cast<int>(results_.size());
        }
    return true;
  }
  int count() const { return count_; }

 private:
  const b2Shape& shape_;
  const b2Transform& xf_;
  const ContactFilter2D& filter_;
  std::span<Collider2D*> results_;
  int count_;
  const b2Body* skip_;
};
}  // namespace

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
  Vec2 d = direction.normalized();
  // Written this way round, the test turns away a NaN distance as well as zero and negative ones.
  // A zero direction gives no ray to follow.
  if (d == Vec2{} || !(distance > 0)) return {};
  // An infinite length would give end points Box2D cannot work with, so such a ray is a million
  // units long.
  float len = std::isfinite(distance) ? distance : 1e6f;
  b2Vec2 p1(origin.x, origin.y), p2(origin.x + d.x * len, origin.y + d.y * len);
  RayCallback cb(layerMask);
  world_->RayCast(&cb, p1, p2);
  // The fraction is of the length really cast: 0.25 of a ray of 20 is a distance of 5.
  if (cb.hit.collider) cb.hit.distance = cb.hit.fraction * len;
  return cb.hit;
}

void PhysicsWorld::raycastMany(std::span<const Vec2> origins, Vec2 direction, float distance, uint32_t layerMask,
                               std::span<RaycastHit2D> hits) const {
  for (RaycastHit2D& h : hits) h = {};
  Vec2 d = direction.normalized();
  if (origins.empty() || d == Vec2{} || !(distance > 0)) return;
  float len = std::isfinite(distance) ? distance : 1e6f;
  // The rays' ends as raycast() makes them, and the box around all of them.
  auto ends = [&](Vec2 origin) {
    return std::pair{b2Vec2(origin.x, origin.y), b2Vec2(origin.x + d.x * len, origin.y + d.y * len)};
  };
  b2AABB all;
  all.lowerBound = all.upperBound = ends(origins[0]).first;
  for (Vec2 o : origins) {
    auto [p1, p2] = ends(o);
    all.lowerBound = b2Min(all.lowerBound, b2Min(p1, p2));
    all.upperBound = b2Max(all.upperBound, b2Max(p1, p2));
  }
  // The shapes in that box on a layer of the mask, with their broad-phase boxes.
  struct Candidates {
    const b2BroadPhase& broadPhase;
    uint32_t mask;
    std::vector<RayCandidate>& found;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      if (rayTarget(proxy->fixture, mask)) found.push_back({proxy->fixture, proxy->childIndex, broadPhase.GetFatAABB(proxyId)});
      return true;
    }
  };
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  rayCandidates_.clear();
  Candidates query{broadPhase, layerMask, rayCandidates_};
  broadPhase.Query(&query, all);
  // Box2D's walk of its tree meets the shapes in the order the query found them, and of two
  // shapes hit at the same distance it keeps the later. The box around the rays is cut into
  // strips from left to right, and each strip lists, in the order found, the shapes whose
  // boxes reach into it: a ray within one strip (one straight down, say) tries those alone.
  const float stripWidth = (all.upperBound.x - all.lowerBound.x) / kRayStrips;
  auto strip = [&](float x) {
    if (!(stripWidth > 0)) return 0;
    return static_cast<int>(std::clamp((x - all.lowerBound.x) / stripWidth, 0.0f, kRayStrips - 1.0f));
  };
  std::fill(std::begin(stripStart_), std::end(stripStart_), 0);
  for (const RayCandidate& c : rayCandidates_)
    for (int k = strip(c.box.lowerBound.x), last = strip(c.box.upperBound.x); k <= last; ++k) ++stripStart_[k + 1];
  for (int k = 0; k < kRayStrips; ++k) stripStart_[k + 1] += stripStart_[k];
  rayStrips_.resize(static_cast<size_t>(stripStart_[kRayStrips]));
  {
    int fill[kRayStrips];
    std::copy(std::begin(stripStart_), std::end(stripStart_) - 1, fill);
    for (size_t i = 0; i < rayCandidates_.size(); ++i)
      for (int k = strip(rayCandidates_[i].box.lowerBound.x), last = strip(rayCandidates_[i].box.upperBound.x); k <= last; ++k)
        rayStrips_[static_cast<size_t>(fill[k]++)] = static_cast<int>(i);
  }
  const size_t rays = std::min(origins.size(), hits.size());
  for (size_t r = 0; r < rays; ++r) {
    auto [p1, p2] = ends(origins[r]);
    b2AABB segment;
    segment.lowerBound = b2Min(p1, p2);
    segment.upperBound = b2Max(p1, p2);
    // A ray across strips (a slanting one) tries every shape found.
    const int k = strip(segment.lowerBound.x);
    const bool oneStrip = k == strip(segment.upperBound.x);
    const int* listed = rayStrips_.data() + stripStart_[k];
    const size_t tries = oneStrip ? static_cast<size_t>(stripStart_[k + 1] - stripStart_[k]) : rayCandidates_.size();
    // As Box2D's walk does: each hit shortens the ray, the nearest shape is kept.
    b2RayCastInput input{p1, p2, 1.0f};
    RaycastHit2D& hit = hits[r];
    for (size_t t = 0; t < tries; ++t) {
      const RayCandidate& c = rayCandidates_[oneStrip ? static_cast<size_t>(listed[t]) : t];
      if (!b2TestOverlap(c.box, segment)) continue;
      b2RayCastOutput out;
      if (!c.fixture->RayCast(&out, input, c.child)) continue;
      b2Vec2 point = (1.0f - out.fraction) * p1 + out.fraction * p2;
      hit.collider = colliderOf(c.fixture);
      hit.point = {point.x, point.y};
      hit.normal = {out.normal.x, out.normal.y};
      hit.fraction = out.fraction;
      input.maxFraction = out.fraction;
    }
    if (hit.collider) hit.distance = hit.fraction * len;
  }
}

int PhysicsWorld::overlapShape(const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                               std::span<Collider2D*> results, int count, const b2Body* skip) const {
  // Also covers an empty span. The callback stores a hit before it checks for room, so it must not
  // start with full results. A count above zero lets several shapes fill one list in turn.
  if (count >= static_cast<int>(results.size())) return count;
  OverlapCallback cb(shape, xf, filter, results, count, skip);
  for (int32 ci = 0; ci < shape.GetChildCount(); ++ci) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, ci);
    world_->QueryAABB(&cb, box);
    // The callback's false ends only the query of this child; another one would write past the end
    // of the results.
    if (cb.count() >= static_cast<int>(results.size())) break;
  }
  return cb.count();
}

int PhysicsWorld::overlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                                std::span<Collider2D*> results) const {
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  // The circle's own centre stays at zero, so the transform alone places it.
  xf.Set({center.x, center.y}, 0);
  return overlapShape(circle, xf, filter, results, 0, nullptr);
}

}  // namespace dv
