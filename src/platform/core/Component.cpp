/*
 * Links a component to its owner object: enabled changes are passed to the owner's scene, and
 * routines go to the engine's scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace dv {

// Whoever shares the token can still read it after the component is gone.
Component::~Component() { token_->alive = false; }

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attach() sets the owner, only the flag is stored.
  if (owner_) owner_->scene().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->destroyed();
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!owner_ || owner_->destroyed() || !owner_->activeInHierarchy()) return {};
  return Engine::get().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines() {
  if (Engine::exists()) Engine::get().routines().stopOwnedBy(this);
}

}  // namespace dv
