#include "world/RestartTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "world/WorldKeys.h"

namespace dv {

void RestartTrigger::onTriggerEnter2D(Collider2D& other) {
  if (restarting_ || other.gameObject().tag != tags::kCollidable) return;
  // Several parts of the car may fall in within one step: one reload is enough.
  restarting_ = true;
  Scene& level = activeScene();
  report::event(keys::kRestartTriggerEvent, {{keys::kSceneField, level.name()}, {keys::kObjectField, other.gameObject().name}});
  sceneManager().loadScene(level.buildIndex());
}

}  // namespace dv
