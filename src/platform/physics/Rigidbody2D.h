#pragma once
// A rigid body driving its object's transform. Settings made before the body exists (on a
// template) apply when it is created. A switched-off object's body leaves Box2D's world (its
// fixtures and joints with it) and is made again when the object is switched on, with the
// settings, mass, speeds and sleep it had: a pool of switched-off ragdolls costs Box2D's
// step nothing. Colliders on this object and on descendants without a body of their own
// become part of this body. A kinematic body below another object is carried along by the
// hierarchy (a sword on the car); switched to dynamic and unparented it moves on its own.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Unshared.h"

class b2Body;
class b2Joint;

namespace dv {

class Rigidbody2D : public Component {
 public:
  DV_CLONEABLE(Rigidbody2D)
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D&) = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void setBodyType(RigidbodyType2D type);

  /// With useAutoMass the mass comes from the colliders' density and area; otherwise it is
  /// the value given (default 1) spread over the colliders.
  float mass() const;
  void setMass(float mass);
  bool useAutoMass() const { return autoMass_; }
  void setUseAutoMass(bool on);
  /// Rotational inertia about the centre of mass (kg m^2).
  float inertia() const;
  void setInertia(float inertia);
  Vec2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float d);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// Velocity of the body at a world point.
  Vec2 pointVelocity(Vec2 worldPoint) const;

  /// Force: acts over the next physics step only; Impulse: changes the velocity at once.
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);
  bool freezePositionX() const { return freezeX_; }
  void setFreezePositionX(bool on);
  bool freezePositionY() const { return freezeY_; }
  void setFreezePositionY(bool on);

  void sleep();
  void wakeUp();
  bool isAwake() const;

  /// Simulated pose (world units, degrees).
  Vec2 position() const;
  float rotation() const;
  /// Teleports the body and its object.
  void setPosition(Vec2 p);
  void setRotation(float degrees);

  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on) { interpolate_ = on; }
  /// Sweeps against other moving bodies too, so a fast body does not tunnel (wheels).
  bool continuousCollision() const { return continuous_; }
  void setContinuousCollision(bool on);
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);

  b2Body* body() const { return link_->body; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Bookkeeping for colliders, joints and the world.
  /// Creates the Box2D body now if it does not exist yet (null while the object is off).
  b2Body* ensureBody();
  /// Recomputes mass and inertia after colliders or mass settings changed.
  void applyMass();
  detail::BodyLink& link() { return *link_; }
  /// The body was made again after its object was off: its kept velocity is that of its
  /// centre of mass, which its shapes joining it leave as it is.
  bool madeAgain() const { return *madeAgain_; }
  void worldGone();

 private:
  void destroyBody();
  /// Removes the body for good and lets the world forget this component.
  void leaveWorld();
  /// Keeps what the body holds beyond the settings (speeds, sleep, mass) before it goes.
  void keepBodyState();
  void updateEnabled();
  void updateFreezeJoint();
  PhysicsWorld* world() const { return *world_; }

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  bool autoMass_ = false;
  float inertia_ = 0;
  bool inertiaSet_ = false;
  float gravityScale_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  Vec2 velocity_;
  float angularVelocity_ = 0;
  bool freezeRotation_ = false, freezeX_ = false, freezeY_ = false;
  bool startAwake_ = true;
  bool interpolate_ = false;
  bool continuous_ = false;
  bool simulated_ = true;

  detail::Unshared<detail::BodyLink> link_;
  detail::Unshared<bool> made_;  // a body was made before: a new one is that body again
  detail::Unshared<bool> madeAgain_;
  detail::Unshared<bool> massKept_;
  detail::Unshared<float> keptMass_;
  detail::Unshared<float> keptInertia_;
  detail::Unshared<b2Joint*> freezeJoint_;
  detail::Unshared<PhysicsWorld*> world_;
};

}  // namespace dv
