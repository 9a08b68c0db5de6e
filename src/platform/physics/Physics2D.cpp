#include "platform/physics/Physics2D.h"

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace dv {

namespace {
std::array<uint32_t, 32> g_matrix = [] {
  std::array<uint32_t, 32> m{};
  m.fill(kAllLayers);
  return m;
}();
unsigned g_matrixVersion = 0;
Vec2 g_defaultGravity{0, -9.81f};

bool validLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

PhysicsWorld* Physics2D::world() {
  if (!Engine::exists()) return nullptr;
  Scene* s = Engine::get().scenes().activeScene();
  return s ? &s->extension<PhysicsWorld>() : nullptr;
}

Vec2 Physics2D::defaultGravity() { return g_defaultGravity; }

Vec2 Physics2D::gravity() {
  if (PhysicsWorld* w = world()) return w->gravity();
  return g_defaultGravity;
}

void Physics2D::setGravity(Vec2 g) {
  g_defaultGravity = g;
  if (PhysicsWorld* w = world()) w->setGravity(g);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  if (PhysicsWorld* w = world()) return w->raycast(origin, direction, distance, layerMask);
  return {};
}

void Physics2D::raycastMany(std::span<const Vec2> origins, Vec2 direction, float distance, uint32_t layerMask,
                            std::span<RaycastHit2D> hits) {
  if (PhysicsWorld* w = world()) return w->raycastMany(origins, direction, distance, layerMask, hits);
  for (RaycastHit2D& h : hits) h = {};
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  ContactFilter2D filter;
  filter.setLayerMask(layerMask);
  // Room for one result ends the query at the first collider accepted, which need not be the
  // nearest.
  Collider2D* found[1] = {nullptr};
  return overlapCircle(center, radius, filter, found) > 0 ? found[0] : nullptr;
}

int Physics2D::overlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, std::span<Collider2D*> results) {
  if (PhysicsWorld* w = world()) return w->overlapCircle(center, radius, filter, results);
  return 0;
}

void Physics2D::setLayerCollision(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) return;
  if (collide) {
    // Both rows change, so the order of the arguments does not matter: for layers 3 and 5, row 3
    // gets bit 5 and row 5 gets bit 3.
    g_matrix[a] |= 1u << b;
    g_matrix[b] |= 1u << a;
  } else {
    g_matrix[a] &= ~(1u << b);
    g_matrix[b] &= ~(1u << a);
  }
  ++g_matrixVersion;
}

bool Physics2D::layersCollide(int a, int b) {
  // A layer outside 0 to 31 has no row and counts as colliding with everything, as in
  // layerCollisionMask().
  if (!validLayer(a) || !validLayer(b)) return true;
  return (g_matrix[a] >> b) & 1u;
}

uint32_t Physics2D::layerCollisionMask(int layer) { return validLayer(layer) ? g_matrix[layer] : kAllLayers; }

void Physics2D::resetLayerCollisions() {
  g_matrix.fill(kAllLayers);
  ++g_matrixVersion;
}

unsigned Physics2D::layerMatrixVersion() { return g_matrixVersion; }

void Physics2D::layerChanged(GameObject* object) {
  if (!object) return;
  // Reused: a ragdoll coming apart moves every limb to another layer, and that should not
  // cost allocations in the middle of play. refreshFilter never comes back here.
  static thread_local std::vector<Collider2D*> cols;
  cols.clear();
  object->getComponentsInChildren(cols, true);
  for (Collider2D* c : cols) c->refreshFilter();
  // Keeps the capacity but no pointers to colliders that may be gone by the next call.
  cols.clear();
}

}  // namespace dv
