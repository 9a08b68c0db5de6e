#include "world/BombParticles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "run/PauseMenu.h"

namespace dv {

void BombParticles::start() {
  if (!ps) ps = gameObject().getComponentInChildren<ParticleSystem>();
  if (!ps) {
    log::warn("{}: an explosion effect needs a particle system", gameObject().name);
    return;
  }
  ps->simulate(1);
  ps->loop = true;
  ps->play();
  r = ps;
}

void BombParticles::update() {
  if (slowMotionTime > 0) {
    if (PauseMenu::isPaused) return;
    slowMotionTime -= Time::deltaTime();
    if (r && r->isVisible()) Time::setTimeScale(kSlowMotionScale);
    return;
  }
  if (PauseMenu::isPaused || gameObject().destroying()) return;
  Time::setTimeScale(1);
  destroy(&gameObject());
}

void BombParticles::remapAfterClone(const CloneMap& map) { ps = map.map(ps); }

}  // namespace dv
