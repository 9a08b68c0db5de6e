#pragma once
// The game's mixer: every audio source owns a voice here; the mixer sums the playing voices
// (volume, pitch by resampling, loop, delayed start, pause) and scales the sum by the master
// volume. The SDL audio callback calls mix() on its own thread; a run without a device calls
// advance() with each frame's real time so that positions, ends of clips and delays move the
// same way. The shared state sits behind one mutex, held only for the length of one mix or
// one source operation.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dv {

class AudioClip;
class AudioSource;

class Mixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  /// The mixer of the process.
  static Mixer& get();

  /// What a sound is, for the player's volume of each kind.
  enum class Channel : uint8_t { Effects = 0, Music = 1 };
  static constexpr int kChannelCount = 2;

  struct Voice {
    enum class State : uint8_t { Stopped, Waiting, Playing };
    AudioSource* source = nullptr;  // read on the game thread only
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    Channel channel = Channel::Effects;
    float pitch = 1;
    bool loop = false;
    State state = State::Stopped;
    bool paused = false;
    double position = 0;  // in frames of the clip
    double delay = 0;     // output frames left before a delayed play starts
  };

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Game thread.
  std::shared_ptr<Voice> addVoice(AudioSource* source);
  void removeVoice(const std::shared_ptr<Voice>& voice);
  /// Copies each source's clip, volume, pitch and loop into its voice (once per frame).
  void syncSources();
  /// Moves every voice on by this much real time without producing sound.
  void advance(double seconds);
  /// Stops every voice (tests and shutdown).
  void stopAll();
  std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

  /// The output stage: linear to 0.9, then bending smoothly towards (never past) full scale.
  static float limit(float x);
  /// Writes `frames` interleaved stereo frames of the mixed output (audio thread or tests).
  void mix(float* out, int frames);

  /// The game's master volume (the listener's: menus turn it down and up again).
  void setMasterVolume(float volume);
  float masterVolume() const { return master_.load(std::memory_order_relaxed); }
  /// The player's volumes, 0..1: of everything, and of each channel. They multiply the
  /// game's master volume and each source's own.
  void setPlayerVolume(float volume);
  float playerVolume() const { return player_.load(std::memory_order_relaxed); }
  void setChannelVolume(Channel channel, float volume);
  float channelVolume(Channel channel) const {
    return channels_[static_cast<size_t>(channel)].load(std::memory_order_relaxed);
  }
  /// Voices playing or waiting for a delayed start.
  int activeVoices();

 private:
  void step(Voice& v, float* out, int frames);

  std::mutex mutex_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::atomic<float> master_{1.0f};
  std::atomic<float> player_{1.0f};
  std::atomic<float> channels_[kChannelCount] = {1.0f, 1.0f};
  double frameRemainder_ = 0;  // part of an output frame left over by advance()
};

}  // namespace dv
