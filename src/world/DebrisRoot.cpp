/*
 * Fetches its clip on waking, plays it through its own object's audio source at the start, and
 * then looks each frame for a child that is still active. Once none is left, the whole root is
 * retired.
 */
#include "world/DebrisRoot.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/ObjectPooler.h"

namespace dv {

void DebrisRoot::awake() {
  if (!sound.empty()) clip_ = AudioClip::sound(sound);
}

void DebrisRoot::start() {
  if (sound.empty()) return;
  auto* source = gameObject().getComponent<AudioSource>();
  if (!source) {
    log::error("{}: debris with the break sound \"{}\" has no audio source to play it", gameObject().name, sound);
    return;
  }
  source->clip = clip_;
  source->volume = volume;
  source->play();
}

void DebrisRoot::update() {
  // A pooled piece that is done is switched off; any other goes.
  for (GameObject* c : gameObject().children())
    if (c->activeSelf() && !c->destroying()) return;
  // A root without children gets here on its first update.
  ObjectPooler::retire(gameObject());
}

}  // namespace dv
