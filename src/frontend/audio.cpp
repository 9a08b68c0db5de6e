/*
 * Keeps its object alive across scene loads and starts the music if a source is set.
 */
#include "frontend/audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace dv {

void audio::start() {
  dontDestroyOnLoad(&gameObject());
  if (!musicsource) return;
  musicsource->clip = music;
  musicsource->play();
}

}  // namespace dv
