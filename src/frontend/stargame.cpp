/*
 * Starts scene loads as routines that are handed the loading display, and passes save and load
 * requests to the store manager.
 */
#include "frontend/stargame.h"

#include "frontend/SceneLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "services/MultiStoresManager.h"

namespace dv {

void stargame::start() {
  AudioListener::setVolume(1);
  chechaudioobject();
}

void stargame::startgame() {
  startRoutine(loadasync("shopscene", loadingscreen, slider, progresstext));
  // The time scale is global, so a value left by an earlier scene would otherwise carry on.
  Time::setTimeScale(1);
}

// Does nothing when no MultiStoresManager is found.
void stargame::savegame() {
  if (auto* stores = findObjectOfType<MultiStoresManager>()) stores->SaveGame();
}

void stargame::loadgame() {
  if (auto* stores = findObjectOfType<MultiStoresManager>()) stores->LoadGame();
}

void stargame::LoadLevel(const std::string& scenename) {
  startRoutine(loadasync(scenename, loadingscreen, slider, progresstext));
}

}  // namespace dv
