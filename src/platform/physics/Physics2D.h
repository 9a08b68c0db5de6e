#pragma once
// Queries and settings on the physics world of the active scene, and the global layer
// collision matrix (32 layers, symmetric, every pair collides until told otherwise).
#include <cstdint>
#include <limits>
#include <span>

#include "platform/physics/PhysicsTypes.h"

namespace dv {

class PhysicsWorld;

class Physics2D {
 public:
  /// The active scene's world (made on first use); null without an engine or active scene.
  static PhysicsWorld* world();

  /// Gravity of the active scene's world; setting it also sets it for worlds made later.
  static Vec2 gravity();
  static void setGravity(Vec2 g);
  static Vec2 defaultGravity();

  static RaycastHit2D raycast(Vec2 origin, Vec2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              uint32_t layerMask = kAllLayers);
  /// raycast() from each origin into hits, from one walk of the broad phase (see
  /// PhysicsWorld::raycastMany): rays down a stretch of road, say.
  static void raycastMany(std::span<const Vec2> origins, Vec2 direction, float distance, uint32_t layerMask,
                          std::span<RaycastHit2D> hits);
  /// First collider (triggers left out) overlapping the circle, or null.
  static Collider2D* overlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
  static int overlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, std::span<Collider2D*> results);

  static void setLayerCollision(int a, int b, bool collide);
  static void ignoreLayerCollision(int a, int b, bool ignore = true) { setLayerCollision(a, b, !ignore); }
  static bool layersCollide(int a, int b);
  /// Layers that a collider on `layer` collides with.
  static uint32_t layerCollisionMask(int layer);
  /// Every pair collides again.
  static void resetLayerCollisions();
  /// Counts matrix changes, so worlds know to filter their contacts again.
  static unsigned layerMatrixVersion();
  /// Applies a new layer of the object (and its children) at once instead of at the next step.
  static void layerChanged(GameObject* object);
};

}  // namespace dv
