/*
 * Forwards the listener's volume to the single Mixer, which clamps and stores it.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Mixer.h"

namespace dv {

void AudioListener::setVolume(float volume) { Mixer::get().setMasterVolume(volume); }
float AudioListener::volume() { return Mixer::get().masterVolume(); }

}  // namespace dv
