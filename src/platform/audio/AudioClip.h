#pragma once
// A sound loaded into memory in the mixer's format (float stereo at Mixer::kSampleRate).
// Clips are shared: loading the same path twice gives the same clip.
#include <memory>
#include <string>
#include <vector>

namespace dv {

class AudioClip {
 public:
  /// Loads a WAV file (any rate, depth or channel count SDL reads) and converts it. A file that
  /// is missing or unreadable logs one line and gives a silent clip of 0.1 s, so the game
  /// keeps running without the sound. A file another thread is reading already is waited
  /// for, not read twice.
  static std::shared_ptr<AudioClip> load(const std::string& path);
  /// One of the sounds generated at build time, by name ("engine_loop" -> sounds/engine_loop.wav).
  static std::shared_ptr<AudioClip> sound(const std::string& name);
  /// A clip made from interleaved stereo samples already at the mixer's rate.
  static std::shared_ptr<AudioClip> fromSamples(std::vector<float> stereo, std::string name = "samples");
  /// Forgets the cached clips (clips in use stay alive with their users).
  static void clearCache();

  const std::string& name() const { return name_; }
  /// Length in seconds.
  double length() const;
  /// Number of stereo frames.
  size_t frames() const { return samples_.size() / 2; }
  /// Interleaved left/right samples.
  const std::vector<float>& samples() const { return samples_; }
  /// True when the clip came from its file (false for the silent stand-in of a missing file).
  bool loaded() const { return loaded_; }

  AudioClip(std::string name, std::vector<float> stereo, bool loaded)
      : name_(std::move(name)), samples_(std::move(stereo)), loaded_(loaded) {}

 private:
  std::string name_;
  std::vector<float> samples_;
  bool loaded_;
};

}  // namespace dv
