#pragma once
// The physical floor of a level: a plain Box2D world holding copies of the bodies, fixtures
// and joints of a game world, with the same collision pairs, stepped with the same
// iterations. Nothing of the engine is attached: no components, no contact callbacks, no
// transforms written back.
#include <box2d/box2d.h>

#include <memory>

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
  int bodyCount() const { return world_->GetBodyCount(); }
  int jointCount() const { return world_->GetJointCount(); }
  int contactCount() const { return world_->GetContactCount(); }

 private:
  class LayerFilter;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<LayerFilter> filter_;
};

}  // namespace dv::bench
