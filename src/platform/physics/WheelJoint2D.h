#pragma once
// A wheel on a spring: the connected body (the wheel) turns freely about the connected anchor
// and slides along the suspension axis, held by a spring of the given frequency and damping.
// A negative motor speed turns the wheel clockwise, which drives a car to the right.
#include "platform/physics/Joint2D.h"
#include "platform/physics/PhysicsTypes.h"

namespace dv {

class WheelJoint2D : public Joint2D {
 public:
  DV_CLONEABLE(WheelJoint2D)

  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void setMotor(JointMotor2D m);
  JointSuspension2D suspension() const { return suspension_; }
  void setSuspension(JointSuspension2D s);
  /// Turning speed of the wheel relative to this body, degrees per second.
  float jointSpeed() const;
  /// Spring travel along the suspension axis.
  float jointTranslation() const;

  void bodyMassChanged() override { applySuspension(); }

 protected:
  b2Joint* makeJoint(b2World& world, const Frame& f) override;

 private:
  void applySuspension();
  bool useMotor_ = false;
  JointMotor2D motor_;
  JointSuspension2D suspension_;
};

}  // namespace dv
