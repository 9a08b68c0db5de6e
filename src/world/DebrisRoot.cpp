#include "world/DebrisRoot.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace dv {

void DebrisRoot::start() {
  if (sound.empty()) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) {
    log::error("{}: debris with the break sound \"{}\" has no audio source to play it", gameObject().name, sound);
    return;
  }
  source->clip = AudioClip::sound(sound);
  source->volume = volume;
  source->play();
}

void DebrisRoot::update() {
  for (GameObject* c : gameObject().children())
    if (!c->destroying()) return;
  destroy(&gameObject());
}

}  // namespace dv
