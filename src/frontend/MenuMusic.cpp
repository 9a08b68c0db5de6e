#include "frontend/MenuMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace dv {

void MenuMusic::start() {
  dontDestroyOnLoad(&gameObject());
  if (!musicSource) return;
  musicSource->clip = music;
  musicSource->play();
}

}  // namespace dv
