/*
 * Opens the sound output and drives the mixer once per frame. openDevice tries SDL's usual driver,
 * then the dummy one, and records the result in output_. With either device open, SDL calls
 * callback to pull the mix, and endFrame only syncs the sources; with none, endFrame also advances
 * the voices itself.
 */
#include "platform/audio/AudioSystem.h"

#include <cstdlib>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace dv {

namespace {

AudioSystem* g_current = nullptr;

// Runs SDL's audio start-up with SDL_AUDIODRIVER set to `name` for the call only.
bool initWithDriver(const char* name) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below can invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", name, 1);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  return ok;
}

}  // namespace

AudioSystem::AudioSystem(bool headless) {
  g_current = this;
  if (!headless) openDevice();
}

AudioSystem::~AudioSystem() {
  if (Engine::exists()) Engine::get().removeSystem(this);
  // The device closes before its subsystem quits, which also ends the callbacks into the mixer.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::current() { return g_current; }

void AudioSystem::callback(void*, Uint8* stream, int bytes) {
  // SDL counts bytes and the mixer counts stereo frames of 8 bytes, so 8192 bytes make 1024
  // frames.
  Mixer::get().mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

bool AudioSystem::openDevice() {
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = &AudioSystem::callback;
  SDL_AudioSpec have{};

  auto tryOpen = [&]() {
    // SDL converts to whatever the device wants, so the mixer always sees its own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    // SDL opens a device paused, and the callback does not run until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  };

  std::string reason;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    subsystem_ = true;
    if (tryOpen()) {
      output_ = Output::Device;
      log::info("sound: {} driver, {} Hz", driver_, have.freq);
      return true;
    }
    // Read before the subsystem quits, since later SDL calls can replace the error text.
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  } else {
    reason = SDL_GetError();
  }

  log::info("no sound device ({}); playing through SDL's dummy audio driver", reason);
  if (initWithDriver("dummy")) {
    subsystem_ = true;
    if (tryOpen()) {
      output_ = Output::Dummy;
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  log::warn("sound off: the dummy audio driver did not open either ({})", SDL_GetError());
  output_ = Output::None;
  return false;
}

void AudioSystem::endFrame(float unscaledDt) {
  Mixer& m = Mixer::get();
  // Synced first, so that advance below already uses this frame's pitch, loop and clip.
  m.syncSources();
  // Without a device nothing pulls the mix, so the frame's real time moves the sounds on.
  if (output_ == Output::None) m.advance(unscaledDt);
}

}  // namespace dv
