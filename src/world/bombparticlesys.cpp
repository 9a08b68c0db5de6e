/*
 * Plays a looping explosion effect and slows the game while it is visible, until slowmotiontime
 * runs out; then update() restores normal speed and removes the object. A pause holds up both
 * stages.
 */
#include "world/bombparticlesys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "run/pausemenu.h"

namespace dv {

void bombparticlesys::start() {
  if (!ps) ps = gameObject().getComponentInChildren<ParticleSystem>();
  if (!ps) {
    log::warn("{}: an explosion effect needs a particle system", gameObject().name);
    return;
  }
  ps->simulate(1);
  ps->loop = true;
  ps->play();
  // Without a particle system start() returns before this, but update() still counts down and
  // removes the object.
  r = ps;
}

void bombparticlesys::update() {
  if (slowmotiontime > 0) {
    if (pausemenu::ispaused) return;
    slowmotiontime -= Time::deltaTime();
    if (r && r->isVisible()) Time::setTimeScale(kSlowMotionScale);
    return;
  }
  if (pausemenu::ispaused || gameObject().destroying()) return;
  Time::setTimeScale(1);
  destroy(&gameObject());
}

void bombparticlesys::remapAfterClone(const CloneMap& map) { ps = map.map(ps); }

}  // namespace dv
