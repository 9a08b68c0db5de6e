/*
 * Keeps the pin's limits and motor in degrees and turns them into radians for Box2D. A setter
 * stores its value first and then passes it to the live joint, if there is one, so a value set
 * without a joint takes effect when makeJoint() next runs. The live joint is changed in place,
 * which keeps the reference angle that jointAngle() is measured from.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

namespace dv {

namespace {
b2RevoluteJoint* hinge(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
}  // namespace

b2Joint* HingeJoint2D::makeJoint(b2World& world, const Frame& f) {
  b2RevoluteJointDef def;
  def.bodyA = f.a;
  def.bodyB = f.b;
  def.localAnchorA.Set(f.localA.x, f.localA.y);
  def.localAnchorB.Set(f.localB.x, f.localB.y);
  def.referenceAngle = f.referenceAngle;
  def.collideConnected = f.collide;
  def.enableLimit = useLimits_;
  // Box2D wants the lower angle first, so limits of 30 and -10 become -10 to 30 degrees.
  def.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  return world.CreateJoint(&def);
}

void HingeJoint2D::setUseLimits(bool on) {
  useLimits_ = on;
  if (b2Joint* j = joint()) hinge(j)->EnableLimit(on);
}

void HingeJoint2D::setLimits(JointAngleLimits2D l) {
  limits_ = l;
  if (b2Joint* j = joint()) hinge(j)->SetLimits(std::min(l.min, l.max) * kDeg2Rad, std::max(l.min, l.max) * kDeg2Rad);
}

void HingeJoint2D::setUseMotor(bool on) {
  useMotor_ = on;
  if (b2Joint* j = joint()) hinge(j)->EnableMotor(on);
}

void HingeJoint2D::setMotor(JointMotor2D m) {
  motor_ = m;
  if (b2Joint* j = joint()) {
    hinge(j)->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    hinge(j)->SetMaxMotorTorque(m.maxMotorTorque);
  }
}

float HingeJoint2D::jointAngle() const {
  if (b2Joint* j = joint()) return hinge(j)->GetJointAngle() * kRad2Deg;
  return 0;
}

float HingeJoint2D::jointSpeed() const {
  if (b2Joint* j = joint()) return hinge(j)->GetJointSpeed() * kRad2Deg;
  return 0;
}

}  // namespace dv
