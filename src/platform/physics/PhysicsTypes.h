#pragma once
// Plain types of the 2D physics API: force modes, body types, contact reports, query
// filters and results, joint settings. Angles are degrees, angular speeds degrees per second.
#include <cstdint>

#include "platform/core/Math.h"

namespace dv {

class GameObject;
class Collider2D;
class Rigidbody2D;

enum class ForceMode2D { Force, Impulse };
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

/// Which colliders a query accepts.
struct ContactFilter2D {
  bool useLayerMask = false;
  uint32_t layerMask = kAllLayers;
  bool useTriggers = false;
  void setLayerMask(uint32_t mask) { layerMask = mask; useLayerMask = true; }
  bool accepts(const Collider2D& c) const;
};

/// One side's view of a contact that has just begun.
struct Collision2D {
  GameObject* gameObject = nullptr;     // the other side (its body's object, or its collider's)
  Collider2D* collider = nullptr;       // the other side's collider
  Collider2D* otherCollider = nullptr;  // this side's collider
  Rigidbody2D* rigidbody = nullptr;     // the other side's body, null for static ground
  Vec2 relativeVelocity;                // other side's velocity minus ours at the contact point, before the impact is solved
  Vec2 point;                           // world contact point
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

struct JointMotor2D {
  float motorSpeed = 0;         // degrees per second
  float maxMotorTorque = 10000;
};

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2;  // Hz
  float angle = 90;     // direction of travel in the body's frame, degrees (90 = up)
};

struct JointAngleLimits2D {
  float min = 0;  // degrees, relative to the pose at creation
  float max = 0;
};

}  // namespace dv
