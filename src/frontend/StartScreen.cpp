#include "frontend/StartScreen.h"

#include "frontend/FrontendKeys.h"
#include "frontend/SceneLoader.h"
#include "frontend/SettingsPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "services/StoreRouter.h"

namespace dv {

void StartScreen::start() {
  AudioListener::setVolume(1);
  carryOutProgressReset();
  checkAudioObject();
}

void StartScreen::startGame() {
  startRoutine(loadAsync(keys::scenes::kGarage, loadingScreen, slider, progressText));
  Time::setTimeScale(1);
}

void StartScreen::saveGame() {
  if (auto* stores = findObjectOfType<StoreRouter>()) stores->saveGame();
}

void StartScreen::loadGame() {
  if (auto* stores = findObjectOfType<StoreRouter>()) stores->loadGame();
}

void StartScreen::loadLevel(const std::string& sceneName) {
  startRoutine(loadAsync(sceneName, loadingScreen, slider, progressText));
}

}  // namespace dv
