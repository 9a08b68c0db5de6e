#pragma once
// The physical floor of a level: a plain Box2D world holding copies of the bodies, fixtures
// and joints of a game world, with the same collision pairs, stepped with the same
// iterations. Nothing of the engine is attached: no components, no contact callbacks, no
// transforms written back.
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dv::bench {

class BareWorld {
 public:
  /// Copies the world as it is now. Each fixture keeps its collider's layer, so the
  /// copy filters pairs with the game's layer matrix instead of Box2D's default filter.
  explicit BareWorld(b2World& source);
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  void step(float dt);
  /// Steps any world with the game's iterations.
  static void stepWorld(b2World& world, float dt);

  /// Notes what the game did to its world's bodies since the copy (or the last note), to be
  /// done to the copy before its step number `step` (counted from 0 since the copy): bodies
  /// switched on (a ragdoll taken from its pool, placed and thrown), switched off (a zombie
  /// run over) or made and removed. The game's world steps those bodies, so the floor must.
  /// Call between the game's frames, untimed.
  void noteChanges(int step);
  /// Steps the copy `steps` times, doing each noted change before its step.
  void replay(int steps, float dt);
  int bodyCount() const { return world_->GetBodyCount(); }
  int jointCount() const { return world_->GetJointCount(); }
  int contactCount() const { return world_->GetContactCount(); }
  /// Bodies switched on, off, made or removed in the game since the copy.
  int changeCount() const { return static_cast<int>(changes_.size()); }

 private:
  class LayerFilter;
  // A body switched on or off in the game, in the state it had then.
  struct Change {
    int step;
    b2Body* copy;
    bool enabled;
    b2Transform transform;
    b2Vec2 linearVelocity;
    float angularVelocity;
    bool awake;
  };
  struct Followed {
    b2Body* copy;
    bool enabled;
  };
  // The game's bodies in the order its world lists them: while the game makes and removes
  // none, a note walks this beside the world's list and touches nothing else.
  struct Listed {
    const b2Body* source;
    uintptr_t userData;
    b2Body* copy;
    bool enabled;
  };
  b2Body* copyBody(b2Body* b);
  void copyJoints(b2Body* b);
  bool noteSwitches(int step);
  void listBodies();
  b2World& source_;
  std::unordered_map<const b2Body*, Followed> copies_;
  std::vector<Listed> listed_;
  std::unordered_set<const b2Joint*> copiedJoints_;
  std::vector<Change> changes_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<LayerFilter> filter_;
};

}  // namespace dv::bench
