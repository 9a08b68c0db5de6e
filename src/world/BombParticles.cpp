/*
 * Plays a looping explosion and slows the whole game while it is in view. start() finds the
 * particle system and run stats, or disables the component, and update() then counts down,
 * restores the time scale and retires the object.
 */
#include "world/BombParticles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "world/ObjectPooler.h"
#include "world/RunStats.h"

namespace dv {

void BombParticles::start() {
  if (!ps) ps = gameObject().getComponentInChildren<ParticleSystem>();
  if (!runStats) runStats = RunStats::inSceneOf(gameObject());
  if (!ps || !runStats) {
    log::error("{}: an explosion effect needs a particle system and the level's run stats", gameObject().name);
    setEnabled(false);
    return;
  }
  slowMotionTime = slowMotionLength;
  ps->simulate(1);
  ps->loop = true;
  ps->play();
  renderer = ps;
}

void BombParticles::update() {
  if (slowMotionTime > 0) {
    // Returning before the subtraction keeps the remaining slow motion intact while a menu is
    // open.
    if (runStats->paused) return;
    // Counts scaled time, so 2 s at a scale of 0.4 last about 5 real seconds.
    slowMotionTime -= Time::deltaTime();
    if (renderer->isVisible()) Time::setTimeScale(kSlowMotionScale);
    return;
  }
  // Waits for the menu to close, as setting the scale to 1 would set the game running behind it.
  if (runStats->paused || gameObject().destroying()) return;
  Time::setTimeScale(1);
  ObjectPooler::retire(gameObject());
}

// Points the clone at its own particle system instead of the template's.
void BombParticles::remapAfterClone(const CloneMap& map) { ps = map.map(ps); }

}  // namespace dv
