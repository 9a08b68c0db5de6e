/*
 * Each source owns one mixer voice from construction to destruction, and its control methods
 * change that voice under the mixer's lock, because the audio thread advances the same voice while
 * mixing. The public fields reach the voice only through copySettings, called when a sound is
 * started or moved and by Mixer::syncSources for voices in use.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace dv {

using State = Mixer::Voice::State;

AudioSource::AudioSource() : voice_(Mixer::get().addVoice(this)) {}

// The copy gets a voice of its own; a shared one would be removed from the mixer when either
// source is destroyed.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      channel(other.channel),
      pitch(other.pitch),
      loop(other.loop),
      voice_(Mixer::get().addVoice(this)) {}

AudioSource::~AudioSource() { Mixer::get().removeVoice(voice_); }

void AudioSource::copySettings(Mixer::Voice& v) const {
  if (v.clip != clip) {
    v.clip = clip;
    // A new clip starts from its beginning, as a source that was given another sound.
    v.position = 0;
    if (!clip) v.state = State::Stopped;
  }
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.channel = channel;
  v.pitch = std::max(0.0f, pitch);
  v.loop = loop;
}

void AudioSource::play() {
  auto l = Mixer::get().lock();
  copySettings(*voice_);
  // Resuming leaves position and delay alone, so a paused countdown also carries on. If
  // copySettings has just stopped the voice for lack of a clip, this branch is skipped.
  if (voice_->paused && voice_->state != State::Stopped) {
    voice_->paused = false;
    return;
  }
  voice_->paused = false;
  voice_->position = 0;
  voice_->delay = 0;
  voice_->state = clip ? State::Playing : State::Stopped;
}

void AudioSource::playDelayed(float seconds) {
  auto l = Mixer::get().lock();
  copySettings(*voice_);
  voice_->paused = false;
  voice_->position = 0;
  // The delay is counted in output frames: 0.5 s gives 24000, and negative seconds give 0.
  voice_->delay = std::max(0.0f, seconds) * static_cast<double>(Mixer::kSampleRate);
  voice_->state = clip ? State::Waiting : State::Stopped;
}

void AudioSource::pause() {
  auto l = Mixer::get().lock();
  if (voice_->state != State::Stopped) voice_->paused = true;
}

void AudioSource::unPause() {
  auto l = Mixer::get().lock();
  voice_->paused = false;
}

void AudioSource::stop() {
  auto l = Mixer::get().lock();
  voice_->state = State::Stopped;
  voice_->paused = false;
  voice_->position = 0;
  voice_->delay = 0;
}

bool AudioSource::isPlaying() const {
  auto l = Mixer::get().lock();
  return voice_->state != State::Stopped && !voice_->paused;
}

bool AudioSource::isPaused() const {
  auto l = Mixer::get().lock();
  return voice_->paused && voice_->state != State::Stopped;
}

float AudioSource::time() const {
  auto l = Mixer::get().lock();
  return static_cast<float>(voice_->position / Mixer::kSampleRate);
}

void AudioSource::setTime(float seconds) {
  auto l = Mixer::get().lock();
  copySettings(*voice_);
  double frames = static_cast<double>(voice_->clip ? voice_->clip->frames() : 0);
  // The last frame is the upper limit: in a 4800-frame clip, 1 s asks for 48000 and gets 4799.
  // Without a clip the result is 0.
  voice_->position = std::clamp(static_cast<double>(seconds) * Mixer::kSampleRate, 0.0, std::max(0.0, frames - 1));
}

void AudioSource::onDisable() { stop(); }

}  // namespace dv
