/*
 * Poses the ghost from its record by the time since the level loaded, first in start() so that it
 * need not wait for lateUpdate(). Without a pose for that time, the parts stay where they were.
 */
#include "run/GhostCar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "run/RunRecord.h"

namespace dv {

void GhostCar::start() { place(); }

void GhostCar::lateUpdate() { place(); }

void GhostCar::place() {
  CarPose p;
  if (!record || !body || !frontWheel || !backWheel || !record->poseAt(Time::timeSinceLevelLoad(), p)) return;
  body->transform().setPosition({p.x, p.y, 0});
  body->transform().setRotation(p.angle);
  frontWheel->transform().setPosition({p.frontX, p.frontY, 0});
  frontWheel->transform().setRotation(p.frontAngle);
  backWheel->transform().setPosition({p.backX, p.backY, 0});
  backWheel->transform().setRotation(p.backAngle);
}

}  // namespace dv
