#pragma once
// Marks the root of an object tree that belongs to a pool and remembers how the tree stood
// when it was made: each object's local pose, scale, layer and switch, each component's
// enabled flag and each body's speed. Before the tree is handed out again it is put back
// that way, so a reused ragdoll or set of debris starts exactly like a new one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dv {

class GameObject;
class Rigidbody2D;
class ParticleSystem;

class PooledObject : public Component {
 public:
  /// Records the tree below this object as it is now. Added last to a tree just made, it
  /// wakes after the tree's other components and records it then.
  void remember();
  void awake() override { remember(); }
  /// Puts the switched-off tree back as remembered and lets its components start again
  /// when it is switched on. The root's own switch is left as it is.
  void restore();

  /// The object, or the pooled tree it is part of, goes back to its pool when it is done:
  /// whether done pieces are switched off (pooled) or destroyed.
  static bool isPooled(const GameObject& object);

 private:
  struct ObjectState {
    GameObject* object;
    Vec3 localPosition;
    float localRotation;
    Vec3 localScale;
    int layer;
    bool active;
  };
  struct BodyState {
    Rigidbody2D* body;
    Vec2 velocity;
    float angularVelocity;
  };
  void rememberTree(GameObject& o);

  std::vector<ObjectState> objects_;
  std::vector<std::pair<Component*, bool>> enabled_;
  std::vector<BodyState> bodies_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace dv
