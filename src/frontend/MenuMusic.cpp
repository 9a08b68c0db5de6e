/*
 * Makes its object outlive scene loads before checking the wiring, then gives the source its clip
 * and plays it.
 */
#include "frontend/MenuMusic.h"

#include "frontend/Wiring.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace dv {

void MenuMusic::start() {
  dontDestroyOnLoad(&gameObject());
  if (!checkWiring(*this, "MenuMusic", {{"musicSource", musicSource}})) return;
  musicSource->clip = music;
  musicSource->play();
}

}  // namespace dv
