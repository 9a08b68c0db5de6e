#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace dv {

Mixer& Mixer::get() {
  static Mixer mixer;
  return mixer;
}

std::shared_ptr<Mixer::Voice> Mixer::addVoice(AudioSource* source) {
  auto v = std::make_shared<Voice>();
  v->source = source;
  std::lock_guard l(mutex_);
  voices_.push_back(v);
  return v;
}

void Mixer::removeVoice(const std::shared_ptr<Voice>& voice) {
  std::lock_guard l(mutex_);
  std::erase(voices_, voice);
}

void Mixer::syncSources() {
  std::lock_guard l(mutex_);
  // A voice stopped at its start plays nothing and reads none of its settings, and every way
  // of starting it (play, playDelayed, setTime) takes them from its source first: the many
  // sources that sit silent (a pool's zombies, a level's untouched barrels) cost a frame
  // nothing.
  for (auto& v : voices_)
    if (v->source && (v->state != Voice::State::Stopped || v->position != 0)) v->source->copySettings(*v);
}

void Mixer::advance(double seconds) {
  if (seconds <= 0) return;
  double frames = seconds * kSampleRate + frameRemainder_;
  double whole = std::floor(frames);
  frameRemainder_ = frames - whole;
  int n = static_cast<int>(whole);
  if (n <= 0) return;
  std::lock_guard l(mutex_);
  for (auto& v : voices_) step(*v, nullptr, n);
}

void Mixer::stopAll() {
  std::lock_guard l(mutex_);
  for (auto& v : voices_) {
    v->state = Voice::State::Stopped;
    v->paused = false;
    v->position = 0;
  }
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  {
    std::lock_guard l(mutex_);
    for (auto& v : voices_) step(*v, out, frames);
  }
  float g = masterVolume() * playerVolume();
  for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i) out[i] = limit(out[i] * g);
}

float Mixer::limit(float x) {
  // Linear up to the knee, then a smooth bend towards full scale: a loud moment (full
  // throttle, a crowd of groaning zombies, a blast) rounds off instead of clipping harshly.
  constexpr float kKnee = 0.9f;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0 ? -bent : bent;
}

void Mixer::setMasterVolume(float volume) { master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed); }

void Mixer::setPlayerVolume(float volume) { player_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed); }

void Mixer::setChannelVolume(Channel channel, float volume) {
  channels_[static_cast<size_t>(channel)].store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

int Mixer::activeVoices() {
  std::lock_guard l(mutex_);
  int n = 0;
  for (auto& v : voices_) n += (v->state != Voice::State::Stopped && !v->paused) ? 1 : 0;
  return n;
}

// Runs one voice for `frames` output frames; with no output buffer only the state moves.
void Mixer::step(Voice& v, float* out, int frames) {
  if (v.paused || v.state == Voice::State::Stopped) return;
  int i = 0;
  if (v.state == Voice::State::Waiting) {
    if (v.delay >= frames) {
      v.delay -= frames;
      return;
    }
    i = static_cast<int>(v.delay);
    v.delay = 0;
    v.position = 0;
    v.state = Voice::State::Playing;
  }
  const size_t len = v.clip ? v.clip->frames() : 0;
  if (len == 0) {
    v.state = Voice::State::Stopped;
    return;
  }
  const double total = static_cast<double>(len);
  const double rate = std::max(0.0f, v.pitch);
  double p = v.position;

  if (!out) {
    p += rate * (frames - i);
    if (p >= total) {
      if (v.loop) {
        p = std::fmod(p, total);
      } else {
        v.state = Voice::State::Stopped;
        p = 0;
      }
    }
    v.position = p;
    return;
  }

  const float* s = v.clip->samples().data();
  const float gain = std::clamp(v.volume, 0.0f, 1.0f) * channelVolume(v.channel);
  for (; i < frames; ++i) {
    size_t i0 = static_cast<size_t>(p);
    if (i0 >= len) i0 = len - 1;
    size_t i1 = i0 + 1;
    float f = static_cast<float>(p - static_cast<double>(i0));
    float l1, r1;
    if (i1 < len) {
      l1 = s[2 * i1];
      r1 = s[2 * i1 + 1];
    } else if (v.loop) {
      l1 = s[0];
      r1 = s[1];
    } else {
      l1 = r1 = 0.0f;
    }
    float l0 = s[2 * i0], r0 = s[2 * i0 + 1];
    out[2 * i] += (l0 + (l1 - l0) * f) * gain;
    out[2 * i + 1] += (r0 + (r1 - r0) * f) * gain;
    p += rate;
    if (p >= total) {
      if (v.loop) {
        p = std::fmod(p, total);
      } else {
        v.state = Voice::State::Stopped;
        p = 0;
        break;
      }
    }
  }
  v.position = p;
}

}  // namespace dv
