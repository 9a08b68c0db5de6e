#pragma once
// Shared helpers for the audio tests: clips built from samples, and the process mixer moved
// on frame by frame the way a headless run moves it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"

namespace dv::test {

constexpr double kFrame = 1.0 / 60.0;

/// A clip of constant value (both channels), `seconds` long.
inline std::shared_ptr<AudioClip> constantClip(double seconds, float value) {
  size_t frames = static_cast<size_t>(seconds * Mixer::kSampleRate);
  return AudioClip::fromSamples(std::vector<float>(frames * 2, value), "constant");
}

/// A sine of `hz`, `seconds` long.
inline std::shared_ptr<AudioClip> sineClip(double seconds, double hz, float amplitude = 0.5f) {
  size_t frames = static_cast<size_t>(seconds * Mixer::kSampleRate);
  std::vector<float> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    float v = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / Mixer::kSampleRate));
    s[2 * i] = s[2 * i + 1] = v;
  }
  return AudioClip::fromSamples(std::move(s), "sine");
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::get().stopAll();
    AudioListener::setVolume(1);
  }
  void TearDown() override {
    Mixer::get().stopAll();
    AudioListener::setVolume(1);
  }
  /// One headless frame: settings picked up, then the frame's real time.
  static void frame(double dt = kFrame) {
    Mixer::get().syncSources();
    Mixer::get().advance(dt);
  }
  /// One frame with sound: mixes the frame's worth of output into `out`.
  static void mixFrame(std::vector<float>& out) {
    Mixer::get().syncSources();
    out.assign(static_cast<size_t>(Mixer::kSampleRate / 60) * 2, 0.0f);
    Mixer::get().mix(out.data(), Mixer::kSampleRate / 60);
  }
};

}  // namespace dv::test
