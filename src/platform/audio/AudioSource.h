#pragma once
// A sound player on a scene object: a clip with volume, pitch and loop, played now or after
// a delay of real time, paused, resumed and stopped. The settings are plain fields; the mixer
// picks up changes once per frame and whenever the source is played.
#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace dv {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioSource();
  /// A copy has the same clip and settings and is not playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;
  DV_CLONEABLE(AudioSource)

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  /// Music or an effect: the player sets the volume of each.
  Mixer::Channel channel = Mixer::Channel::Effects;
  float pitch = 1;   // playback speed: 2 plays the clip in half the time, an octave up
  bool loop = false;

  /// Plays the clip from its start; a paused source continues where it was paused.
  void play();
  /// Plays the clip from its start after this many seconds of real time.
  void playDelayed(float seconds);
  /// Holds the sound (or a pending delayed start) and keeps its position.
  void pause();
  void unPause();
  /// Stops and rewinds.
  void stop();
  /// Playing, or waiting for a delayed start; false when paused, stopped or at the end of a
  /// clip that does not loop.
  bool isPlaying() const;
  bool isPaused() const;
  /// Position in the clip, in seconds.
  float time() const;
  void setTime(float seconds);

  void onDisable() override;

 private:
  friend class Mixer;
  void copySettings(Mixer::Voice& v) const;  // caller holds the mixer's lock

  std::shared_ptr<Mixer::Voice> voice_;
};

}  // namespace dv
