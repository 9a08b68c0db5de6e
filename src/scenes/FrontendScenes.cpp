/*
 * Registers the menu music template first, then gives the engine's scene manager a build function
 * under each front-end scene's key, the start screen ahead of garage and map.
 */
#include "scenes/FrontendScenes.h"

#include "frontend/FrontendKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "scenes/GarageScene.h"
#include "scenes/MapScene.h"
#include "scenes/StartScene.h"
#include "run/RunKeys.h"

namespace dv::game {

void registerFrontendScenes(Engine& engine) {
  registerMusicTemplate();
  engine.scenes().registerScene(keys::scenes::kStart, buildStartScene);
  engine.scenes().registerScene(keys::scenes::kGarage, buildGarageScene);
  engine.scenes().registerScene(keys::scenes::kMap, buildMapScene);
}

}  // namespace dv::game
