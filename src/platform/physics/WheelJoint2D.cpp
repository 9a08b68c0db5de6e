/*
 * Builds a Box2D wheel joint from the stored motor and suspension settings and keeps a live joint
 * in step with them. Setters store first and touch the joint only if joint() returns one, so
 * values set earlier are picked up by makeJoint.
 */
#include "platform/physics/WheelJoint2D.h"

#include <box2d/box2d.h>

namespace dv {

namespace {
// The cast is unchecked; it holds because makeJoint creates nothing but wheel joints.
b2WheelJoint* wheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }
}  // namespace

b2Joint* WheelJoint2D::makeJoint(b2World& world, const Frame& f) {
  b2WheelJointDef def;
  def.bodyA = f.a;
  def.bodyB = f.b;
  def.localAnchorA.Set(f.localA.x, f.localA.y);
  def.localAnchorB.Set(f.localB.x, f.localB.y);
  Vec2 axis = Vec2{1, 0}.rotated(suspension_.angle);
  def.localAxisA.Set(axis.x, axis.y);
  def.collideConnected = f.collide;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency, suspension_.dampingRatio, f.a, f.b);
  return world.CreateJoint(&def);
}

// Stiffness and damping are worked out from the bodies' masses as well as the frequency, so
// bodyMassChanged comes here too.
void WheelJoint2D::applySuspension() {
  b2Joint* j = joint();
  if (!j) return;
  float stiffness = 0, damping = 0;
  b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(), j->GetBodyB());
  wheel(j)->SetStiffness(stiffness);
  wheel(j)->SetDamping(damping);
}

void WheelJoint2D::setUseMotor(bool on) {
  useMotor_ = on;
  if (b2Joint* j = joint()) wheel(j)->EnableMotor(on);
}

void WheelJoint2D::setMotor(JointMotor2D m) {
  motor_ = m;
  if (b2Joint* j = joint()) {
    wheel(j)->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    wheel(j)->SetMaxMotorTorque(m.maxMotorTorque);
    // Box2D does not step sleeping bodies, so both are woken for the motor to act.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
  }
}

void WheelJoint2D::setSuspension(JointSuspension2D s) {
  // Compared before suspension_ is overwritten; afterwards the angles would match and the old axis
  // would stay.
  bool axisChanged = s.angle != suspension_.angle;
  suspension_ = s;
  // The axis is fixed in Box2D once the joint exists; a new angle needs a new joint.
  if (axisChanged)
    recreate();
  else
    applySuspension();
}

float WheelJoint2D::jointSpeed() const {
  if (b2Joint* j = joint()) return wheel(j)->GetJointAngularSpeed() * kRad2Deg;
  return 0;
}

float WheelJoint2D::jointTranslation() const {
  if (b2Joint* j = joint()) return wheel(j)->GetJointTranslation();
  return 0;
}

}  // namespace dv
