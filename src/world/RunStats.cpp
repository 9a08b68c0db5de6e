/*
 * Looks a run's stats up by type in the object's scene.
 */
#include "world/RunStats.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace dv {

RunStats* RunStats::inSceneOf(const GameObject& object) { return object.scene().findObjectOfType<RunStats>(); }

}  // namespace dv
