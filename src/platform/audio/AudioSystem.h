#pragma once
// Connects the mixer to the frame. A window run opens the SDL audio device (float stereo at
// the mixer's rate) and the device's callback pulls the mix; when no device opens, SDL's
// "dummy" driver stands in (said once in the log) and the game plays on in silence. A
// headless run opens nothing and moves the mixer on by each frame's real time instead.
// SDL's "disk" driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path) writes the mixed output
// to a file for a test to listen to.
#include <SDL.h>

#include <string>

#include "platform/core/Engine.h"

namespace dv {

class AudioSystem : public EngineSystem {
 public:
  enum class Output { None, Device, Dummy };

  explicit AudioSystem(bool headless);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The audio system in use, or null.
  static AudioSystem* current();

  Output output() const { return output_; }
  /// Name of the SDL driver in use ("" without a device).
  const std::string& driver() const { return driver_; }

  void endFrame(float unscaledDt) override;

 private:
  bool openDevice();
  static void callback(void* user, Uint8* stream, int bytes);

  Output output_ = Output::None;
  std::string driver_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace dv
