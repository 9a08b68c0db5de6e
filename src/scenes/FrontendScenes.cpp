#include "scenes/FrontendScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "scenes/GarageScene.h"
#include "scenes/MapScene.h"
#include "scenes/StartScene.h"
#include "run/RunKeys.h"

namespace dv::game {

void registerFrontendScenes(Engine& engine) {
  registerMusicTemplate();
  engine.scenes().registerScene("start", buildStartScene);
  engine.scenes().registerScene(scenes::kGarage, buildGarageScene);
  engine.scenes().registerScene("Map", buildMapScene);
}

}  // namespace dv::game
