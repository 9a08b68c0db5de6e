#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace dv {

namespace {
constexpr float kWeld = 0.5f * b2_linearSlop;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float signedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

bool isConvex(std::span<const Vec2> p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(b - a, p - a) > 0 && cross(c - b, p - b) > 0 && cross(a - c, p - c) > 0;
}
}  // namespace

// --- shape building -------------------------------------------------------------------------

Collider2D::ShapeBuilder::ShapeBuilder(Collider2D& c, b2Body* body, Vec2 bodyPos, float bodyAngleDeg)
    : c_(c), body_(body), bodyPos_(bodyPos), bodyAngle_(bodyAngleDeg) {
  Vec3 s = c.transform().lossyScale();
  scale_ = std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec2 Collider2D::ShapeBuilder::toBody(Vec2 local) const {
  return (c_.transform().transformPoint(local) - bodyPos_).rotated(-bodyAngle_);
}

void Collider2D::ShapeBuilder::add(const b2Shape& shape) {
  auto& kept = *c_.keptShapes_;
  switch (shape.GetType()) {
    case b2Shape::e_circle: kept.emplace_back(static_cast<const b2CircleShape&>(shape)); break;
    case b2Shape::e_edge: kept.emplace_back(static_cast<const b2EdgeShape&>(shape)); break;
    case b2Shape::e_polygon: kept.emplace_back(static_cast<const b2PolygonShape&>(shape)); break;
    default: break;  // the builder makes no chains
  }
  c_.addFixture(body_, shape);
}

void Collider2D::ShapeBuilder::addConvex(std::span<const Vec2> p, float radius) {
  if (p.size() < 3 || std::fabs(signedArea(p)) < 1e-6f) return;
  b2Vec2 v[b2_maxPolygonVertices];
  int n = 0;
  for (Vec2 q : p) v[n++].Set(q.x, q.y);
  b2PolygonShape shape;
  shape.Set(v, n);
  if (radius >= 0) shape.m_radius = radius;
  add(shape);
}

void Collider2D::ShapeBuilder::polygon(std::span<const Vec2> local, float radius) {
  std::vector<Vec2> p;
  p.reserve(local.size());
  for (Vec2 q : local) {
    Vec2 b = toBody(q);
    if (!p.empty() && (b - p.back()).length() < kWeld) continue;
    p.push_back(b);
  }
  while (p.size() > 1 && (p.front() - p.back()).length() < kWeld) p.pop_back();
  if (p.size() < 3) return;
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  if (isConvex(p) && p.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    addConvex(p, radius);
    return;
  }
  // Ear clipping into triangles.
  std::vector<Vec2> rest = p;
  while (rest.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < rest.size(); ++i) {
      Vec2 a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i], c = rest[(i + 1) % rest.size()];
      if (cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      for (Vec2 q : rest)
        if (q != a && q != b && q != c && insideTriangle(q, a, b, c)) { empty = false; break; }
      if (!empty) continue;
      const Vec2 tri[3] = {a, b, c};
      addConvex(tri, radius);
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was cut
  }
  if (rest.size() == 3) addConvex(rest, radius);
}

void Collider2D::ShapeBuilder::circle(Vec2 localCenter, float radius) {
  b2CircleShape shape;
  Vec2 c = toBody(localCenter);
  shape.m_p.Set(c.x, c.y);
  shape.m_radius = std::max(radius * scale_, b2_linearSlop);
  add(shape);
}

void Collider2D::ShapeBuilder::edges(std::span<const Vec2> local) {
  Vec2 prev;
  bool have = false;
  for (Vec2 q : local) {
    Vec2 b = toBody(q);
    if (have && (b - prev).length() >= b2_linearSlop) {
      b2EdgeShape shape;
      shape.SetTwoSided({prev.x, prev.y}, {b.x, b.y});
      add(shape);
    } else if (have) {
      continue;
    }
    prev = b;
    have = true;
  }
}

// --- life -----------------------------------------------------------------------------------

Collider2D::~Collider2D() { leaveWorld(); }

void Collider2D::onEnable() {
  if (*suspended_) {
    *suspended_ = false;
    if (PhysicsWorld* w = *world_) w->resumeCollider(this);
  }
  createFixtures();  // nothing to do if its body's making made them already
}

void Collider2D::onDisable() {
  // Switched off with its object: out of the step's list. Its shapes go with its body when
  // the body goes off too (the whole body switched off takes them out of the world); a
  // collider that goes off on its own, or whose body stays on, lets go of them now.
  GameObject& o = gameObject();
  PhysicsWorld* w = *world_;
  if (w && !o.destroying() && enabled() && !o.activeInHierarchy()) {
    if (!*suspended_) {
      w->suspendCollider(this);
      *suspended_ = true;
    }
    Rigidbody2D* rb = attachedRigidbody();
    if (rb && !fixtures_->empty() && !rb->gameObject().activeInHierarchy()) return;
    if (ownLink_->body) w->linkOff(&*ownLink_);  // its own body goes and comes back with it
  }
  destroyFixtures();
}

bool Collider2D::simulatedNow() const {
  if (fixtures_->empty()) return false;
  return fixtures_->front()->GetBody()->IsEnabled();
}
void Collider2D::onDestroy() { leaveWorld(); }

void Collider2D::leaveWorld() {
  destroyFixtures();
  if (PhysicsWorld* w = *world_) {
    w->linkBack(&*ownLink_);
    w->removeCollider(this);
  }
  *world_ = nullptr;
}

void Collider2D::addFixture(b2Body* body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = density_;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = trigger_;
  def.filter = layerFilter(*layer_);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_->push_back(body->CreateFixture(&def));
}

void Collider2D::createFixtures() {
  if (!fixtures_->empty() || ownLink_->body) return;
  GameObject& o = gameObject();
  if (o.destroying() || !isActiveAndEnabled()) return;
  PhysicsWorld& w = o.scene().extension<PhysicsWorld>();
  if (*world_ != &w) {
    *world_ = &w;
    w.addCollider(this);
  }
  *layer_ = o.layer;
  b2Body* body = nullptr;
  GameObject* bodyObject = &o;
  if (Rigidbody2D* rb = o.getComponentInParent<Rigidbody2D>()) {
    body = rb->ensureBody();
    if (!body) return;
    rigidbody_->reset(rb);
    bodyObject = &rb->gameObject();
  } else {
    rigidbody_->reset(nullptr);
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec2 p = o.transform().position().xy();
    def.position.Set(p.x, p.y);
    def.angle = o.transform().rotation() * kDeg2Rad;
    body = w.b2().CreateBody(&def);
    ownLink_->body = body;
    ownLink_->object = &o;
    ownLink_->rigidbody = nullptr;
    if (*shapesKept_) {
      w.linkBack(&*ownLink_);
      w.insertLink(&*ownLink_);  // made again: no sort of the links at the next step
    } else
      w.addLink(&*ownLink_);
  }
  *compoundPart_ = bodyObject != &o;
  // Box2D moves a turning body's velocity with its centre of mass as shapes join it; a body
  // made again has the velocity it had with all its shapes already.
  Rigidbody2D* rb = attachedRigidbody();
  const bool keepVelocity = rb && rb->madeAgain();
  const b2Vec2 velocity = body->GetLinearVelocity();
  // The shapes made last time hold while the collider sits on the same body in the same
  // place at the same scale (the settings that change them drop them).
  const unsigned sig = shapeSignature();
  const Vec3 scale = o.transform().lossyScale();
  if (*shapesKept_ && *keptFor_ == rb && *shapeSig_ == sig && *keptScale_ == scale) {
    for (const KeptShape& k : *keptShapes_) std::visit([&](const b2Shape& shape) { addFixture(body, shape); }, k);
  } else {
    keptShapes_->clear();
    ShapeBuilder builder(*this, body, bodyObject->transform().position().xy(), bodyObject->transform().rotation());
    buildShapes(builder);
    *shapesKept_ = true;
    *keptFor_ = rb;
    *keptScale_ = scale;
  }
  w.keepRoomForContacts();
  *shapeSig_ = sig;
  if (rb) rb->applyMass();
  if (keepVelocity) body->SetLinearVelocity(velocity);
}

void Collider2D::destroyFixtures() {
  PhysicsWorld* w = *world_;
  if (!w) {
    fixtures_->clear();
    return;
  }
  if (b2Body* own = ownLink_->body) {
    w->removeLink(&*ownLink_);
    ownLink_->body = nullptr;
    w->b2().DestroyBody(own);  // takes the fixtures with it (reported to fixtureDestroyed)
    fixtures_->clear();
    return;
  }
  if (fixtures_->empty()) return;
  b2Body* body = fixtures_->front()->GetBody();
  for (b2Fixture* f : *fixtures_) body->DestroyFixture(f);
  fixtures_->clear();
  if (Rigidbody2D* rb = attachedRigidbody(); rb && rb->body() == body) rb->applyMass();
  rigidbody_->reset(nullptr);
}

void Collider2D::rebuild() {
  if (!awoken()) return;
  *shapesKept_ = false;
  destroyFixtures();
  createFixtures();
}

void Collider2D::fixtureDestroyed(b2Fixture* f) {
  auto& v = *fixtures_;
  v.erase(std::remove(v.begin(), v.end(), f), v.end());
}

void Collider2D::worldGone() {
  fixtures_->clear();
  ownLink_->body = nullptr;
  *world_ = nullptr;
}

unsigned Collider2D::shapeSignature() const {
  Rigidbody2D* rb = attachedRigidbody();
  if (!rb || &rb->gameObject() == &gameObject()) return 0;
  return detail::chainSignature(&gameObject(), &rb->gameObject());
}

void Collider2D::prepareStep() {
  // Each step, for every collider: the cheap questions first, and whether its body is in
  // the simulation (through its fixtures to the body) only when something changed.
  if (gameObject().layer != *layer_ && simulatedNow()) refreshFilter();
  // A part of a compound body moved or scaled against its body: place its shapes again.
  // (While the shapes exist, so does the body they were made on.)
  if (*compoundPart_ && simulatedNow() && shapeSignature() != *shapeSig_) rebuild();
}

void Collider2D::refreshFilter() {
  *layer_ = gameObject().layer;
  b2Filter filter = layerFilter(*layer_);
  for (b2Fixture* f : *fixtures_) f->SetFilterData(filter);  // filters its contacts again
}

// The layer plus one in the group index (Box2D's own use of it is replaced by the world's
// contact filter); 0, the default, on fixtures no collider made, and -1 for a layer outside
// the collision matrix, which collides with everything.
b2Filter Collider2D::layerFilter(int layer) {
  b2Filter filter;
  filter.groupIndex = static_cast<int16>(layer >= 0 && layer < 32 ? layer + 1 : -1);
  return filter;
}

// --- settings -------------------------------------------------------------------------------

void Collider2D::setOffset(Vec2 o) {
  offset_ = o;
  rebuild();
}

void Collider2D::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  rebuild();
}

void Collider2D::setFriction(float f) {
  friction_ = f;
  for (b2Fixture* fx : *fixtures_) {
    fx->SetFriction(f);
    for (b2ContactEdge* ce = fx->GetBody()->GetContactList(); ce; ce = ce->next)
      if (ce->contact->GetFixtureA() == fx || ce->contact->GetFixtureB() == fx) ce->contact->ResetFriction();
  }
}

void Collider2D::setBounciness(float b) {
  bounciness_ = b;
  for (b2Fixture* fx : *fixtures_) {
    fx->SetRestitution(b);
    for (b2ContactEdge* ce = fx->GetBody()->GetContactList(); ce; ce = ce->next)
      if (ce->contact->GetFixtureA() == fx || ce->contact->GetFixtureB() == fx) ce->contact->ResetRestitution();
  }
}

void Collider2D::setDensity(float d) {
  density_ = d;
  for (b2Fixture* fx : *fixtures_) fx->SetDensity(d);
  if (Rigidbody2D* rb = attachedRigidbody()) rb->applyMass();
}

// --- queries --------------------------------------------------------------------------------

GameObject& Collider2D::reportedObject() const {
  if (Rigidbody2D* rb = attachedRigidbody()) return rb->gameObject();
  return gameObject();
}

Rect Collider2D::bounds() const {
  bool any = false;
  if (!simulatedNow()) {
    Vec2 p = transform().position().xy();
    return {p.x, p.y, 0, 0};
  }
  b2AABB box;
  for (b2Fixture* f : *fixtures_) {
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB a;
      s->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      if (any)
        box.Combine(a);
      else
        box = a;
      any = true;
    }
  }
  if (!any) {
    Vec2 p = transform().position().xy();
    return {p.x, p.y, 0, 0};
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

int Collider2D::overlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const {
  PhysicsWorld* w = *world_;
  if (!w || results.empty() || !simulatedNow()) return 0;
  int count = 0;
  for (b2Fixture* f : *fixtures_) {
    b2Body* body = f->GetBody();
    count = w->overlapShape(*f->GetShape(), body->GetTransform(), filter, results, count, body);
    if (count >= static_cast<int>(results.size())) break;
  }
  return count;
}

bool Collider2D::overlapPoint(Vec2 p) const {
  if (!simulatedNow()) return false;
  for (b2Fixture* f : *fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}

}  // namespace dv
