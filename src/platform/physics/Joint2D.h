#pragma once
// Base of the joints: the joint lives on an object with a Rigidbody2D and holds it to the
// connected body (or to the world when there is none). The anchor is in this object's local
// space, the connected anchor in the connected body's; with autoConfigureConnectedAnchor the
// connected anchor is put where the anchor is when the joint is made. Disabling the component
// removes the joint; enabling it makes it again. A body switched off leaves the world with its
// joints; a joint still on makes itself again when both its bodies are back.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Unshared.h"

class b2Body;
class b2Joint;
class b2World;

namespace dv {

class Rigidbody2D;

class Joint2D : public Component {
 public:
  Joint2D() = default;
  Joint2D(const Joint2D&) = default;
  ~Joint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Rigidbody2D* rb);
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConnected_; }
  void setAutoConfigureConnectedAnchor(bool on) { autoConnected_ = on; }
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);

  Rigidbody2D* attachedRigidbody() const;
  b2Joint* joint() const { return *joint_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void remapAfterClone(const CloneMap& map) override;

  // Bookkeeping for the world and the bodies.
  /// Box2D removed the joint with one of its bodies.
  void jointDestroyed();
  /// One of its bodies was made (again): makes the joint if both are there.
  void bodyMade() { create(); }
  virtual void bodyMassChanged() {}
  void worldGone();

 protected:
  struct Frame {
    b2Body* a;
    b2Body* b;
    Vec2 localA, localB;  // anchors in each body's frame
    float referenceAngle;  // radians, b relative to a at creation
    bool collide;
  };
  virtual b2Joint* makeJoint(b2World& world, const Frame& f) = 0;
  void recreate();
  void create();
  void destroyJoint();
  PhysicsWorld* world() const { return *world_; }
  detail::Unshared<b2Joint*> joint_;

 private:
  Ref<Rigidbody2D> connected_;
  Vec2 anchor_, connectedAnchor_;
  bool autoConnected_ = true;
  bool enableCollision_ = false;
  detail::Unshared<PhysicsWorld*> world_;
};

}  // namespace dv
