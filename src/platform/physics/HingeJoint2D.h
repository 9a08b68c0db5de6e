#pragma once
// A pin: the connected body turns about the anchor, optionally within angle limits and driven
// by a motor. Ragdoll limbs hang together by these until the joints are switched off.
#include "platform/physics/Joint2D.h"
#include "platform/physics/PhysicsTypes.h"

namespace dv {

class HingeJoint2D : public Joint2D {
 public:
  DV_CLONEABLE(HingeJoint2D)

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void setLimits(JointAngleLimits2D l);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void setMotor(JointMotor2D m);
  /// Angle of the connected body relative to this one since the joint was made, degrees.
  float jointAngle() const;
  float jointSpeed() const;

 protected:
  b2Joint* makeJoint(b2World& world, const Frame& f) override;

 private:
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

}  // namespace dv
