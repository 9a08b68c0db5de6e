// The audio system with a real SDL device: SDL's disk driver writes what the mixer produced
// to a file, so the test can listen to the mixed output.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/AudioFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The first samples of a recording (at most `limit` bytes: the disk driver writes fast).
std::vector<float> readFloats(const fs::path& path, size_t limit = 4u << 20) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(limit);
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::vector<float> out(bytes.size() / sizeof(float));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

TEST_F(AudioTest, DiskDriverRecordsTheMixedOutput) {
  fs::path file = fs::temp_directory_path() / ("dravolt-audio-" + std::to_string(getpid()) + ".raw");
  fs::remove(file);
  AudioSource src;
  src.clip = constantClip(0.5, 0.25f);
  src.loop = true;
  src.volume = 0.8f;
  AudioListener::setVolume(0.5f);
  src.play();
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    AudioSystem audio(false);
    ASSERT_EQ(audio.output(), AudioSystem::Output::Device);
    EXPECT_EQ(audio.driver(), "disk");
    // Wait for a second of sound to reach the file after the silence the device may start
    // with while it is still paused (bounded, so a stuck driver fails the test; generous, so
    // a loaded machine's slow start does not).
    std::vector<float> recorded;
    size_t silent = 0;
    for (int i = 0; i < 3000; ++i) {
      recorded = readFloats(file, 1u << 20);
      silent = 0;
      while (silent < recorded.size() && recorded[silent] == 0.0f) ++silent;
      if (recorded.size() - silent >= 16000u) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    audio.endFrame(static_cast<float>(kFrame));  // a device run only syncs settings
  }
  std::vector<float> samples = readFloats(file);
  fs::remove(file);
  // From the first sound on, every recorded sample is the clip scaled by the source's and
  // the master volume.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0.0f) ++first;
  ASSERT_GE(samples.size() - first, 16000u);
  size_t matching = 0;
  for (size_t i = first; i < samples.size(); ++i) matching += std::abs(samples[i] - 0.25f * 0.8f * 0.5f) < 1e-6f ? 1 : 0;
  EXPECT_EQ(matching, samples.size() - first);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GT(src.time(), 0.0f);  // the device's callback moved the source on
}

TEST_F(AudioTest, WithoutADeviceTheDummyDriverStandsIn) {
  std::vector<std::string> lines;
  log::setListener([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-card");
    AudioSystem audio(false);
    EXPECT_EQ(audio.output(), AudioSystem::Output::Dummy);
    EXPECT_EQ(audio.driver(), "dummy");
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "no-such-sound-card");  // the caller's choice is kept
  }
  log::setListener(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("dummy"), std::string::npos) << lines[0];
}

TEST_F(AudioTest, HeadlessSystemMovesSoundsWithTheFrameTime) {
  AudioSystem audio(true);
  EXPECT_EQ(audio.output(), AudioSystem::Output::None);
  AudioSource src;
  src.clip = constantClip(1.0, 0.1f);
  src.play();
  src.pitch = 2;  // picked up at the end of the frame, as a game component sets it in update
  for (int f = 0; f < 10; ++f) audio.endFrame(static_cast<float>(kFrame));
  EXPECT_NEAR(src.time(), 20 * kFrame, 1e-3);
}

}  // namespace
}  // namespace dv::test
