#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace dv {

namespace {

std::mutex g_cacheMutex;
std::unordered_map<std::string, std::shared_ptr<AudioClip>> g_cache;
// Under g_cacheMutex: the files being read, and a signal each time one is in.
std::unordered_set<std::string> g_reading;
std::condition_variable g_read;
std::unordered_set<std::string> g_reported;  // missing files already logged

std::shared_ptr<AudioClip> silent(const std::string& path, const std::string& why) {
  bool first = false;
  {
    std::lock_guard lock(g_cacheMutex);
    first = g_reported.insert(path).second;
  }
  if (first) log::warn("sound \"{}\" not loaded ({}); it plays as silence", path, why);
  std::vector<float> zeros(static_cast<size_t>(Mixer::kSampleRate / 10) * 2, 0.0f);
  return std::make_shared<AudioClip>(path, std::move(zeros), false);
}

// Converts decoded WAV data to float stereo at the mixer's rate with an SDL audio stream.
// Every sound the game makes is 16-bit at that rate already: those are converted here as the
// stream converts them (each sample over 32768, a mono one twice), to the same bits, in a
// third of the time (the level's 20-second background loop is read while the level loads).
bool convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 bytes, std::vector<float>& out, std::string& why) {
  if (spec.format == AUDIO_S16SYS && spec.freq == Mixer::kSampleRate && (spec.channels == 1 || spec.channels == 2)) {
    const size_t count = bytes / sizeof(Sint16);
    const size_t frames = spec.channels == 2 ? count / 2 : count;
    out.resize(frames * 2);
    for (size_t i = 0; i < frames * spec.channels; ++i) {
      Sint16 sample = 0;
      std::memcpy(&sample, data + i * sizeof(Sint16), sizeof(sample));
      const float value = static_cast<float>(sample) * (1.0f / 32768.0f);
      if (spec.channels == 2) {
        out[i] = value;
      } else {
        out[2 * i] = value;
        out[2 * i + 1] = value;
      }
    }
    return true;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, Mixer::kSampleRate);
  if (!stream) {
    why = SDL_GetError();
    return false;
  }
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    int available = SDL_AudioStreamAvailable(stream);
    out.resize(static_cast<size_t>(available) / sizeof(float));
    int got = SDL_AudioStreamGet(stream, out.data(), available);
    if (got < 0) ok = false;
    else out.resize(static_cast<size_t>(got) / sizeof(float) / 2 * 2);
  }
  if (!ok) why = SDL_GetError();
  SDL_FreeAudioStream(stream);
  return ok;
}

// Reads and converts a file, without holding the cache, so a sound read on one thread never
// keeps another waiting for a different one.
std::shared_ptr<AudioClip> readClip(const std::string& path) {
  std::shared_ptr<AudioClip> clip;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
    clip = silent(path, SDL_GetError());
  } else {
    std::vector<float> samples;
    std::string why;
    bool ok = convert(spec, data, bytes, samples, why);
    SDL_FreeWAV(data);
    if (ok && !samples.empty()) clip = std::make_shared<AudioClip>(path, std::move(samples), true);
    else clip = silent(path, ok ? "no samples" : why);
  }
  return clip;
}

}  // namespace

double AudioClip::length() const { return static_cast<double>(frames()) / Mixer::kSampleRate; }

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
  {
    std::unique_lock lock(g_cacheMutex);
    // One read of a file at a time: a thread that asks for a sound another is reading (a
    // level's sounds read ahead) takes what that one reads.
    g_read.wait(lock, [&] { return !g_reading.contains(path); });
    if (auto it = g_cache.find(path); it != g_cache.end()) return it->second;
    g_reading.insert(path);
  }
  auto doneReading = [&] {
    {
      std::lock_guard lock(g_cacheMutex);
      g_reading.erase(path);
    }
    g_read.notify_all();
  };
  std::shared_ptr<AudioClip> clip;
  try {
    clip = readClip(path);
  } catch (...) {
    doneReading();
    throw;
  }
  {
    std::lock_guard lock(g_cacheMutex);
    clip = g_cache.emplace(path, clip).first->second;
  }
  doneReading();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::sound(const std::string& name) {
  return load(resources::generatedPath("sounds/" + name + ".wav"));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<float> stereo, std::string name) {
  if (stereo.size() % 2) stereo.push_back(0.0f);
  return std::make_shared<AudioClip>(std::move(name), std::move(stereo), true);
}

void AudioClip::clearCache() {
  std::lock_guard lock(g_cacheMutex);
  g_cache.clear();
}

}  // namespace dv
