// The sound generator, run in-process: every sound the game loads is written as a valid WAV
// of the expected length and layout, is audible without clipping, and loops without a seam
// where the game loops it. Its sources are compiled into this test for that.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../../tools/soundgen/Sounds.cpp"
#include "../../tools/soundgen/Wav.cpp"
#include "audio/AudioFixture.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

struct Expected {
  double seconds;
  int channels;
};

// Keyed by file name without its extension. The first test compares this map's size with the
// generator's list, so a sound added to or removed from either one alone fails it.
const std::map<std::string, Expected>& expectedSounds() {
  static const std::map<std::string, Expected> m = {
      {"engine_loop", {1.0, 1}},   {"engine_start", {1.5, 1}}, {"boost_loop", {2.0, 1}},
      {"coin", {0.7, 1}},          {"level_background", {20, 2}}, {"groan1", {2.0, 1}},
      {"groan2", {2.0, 1}},        {"groan3", {2.0, 1}},       {"ragdoll_hit", {0.4, 1}},
      {"gunshot", {0.5, 1}},       {"count_tick", {0.2, 1}},   {"slide_whoosh", {0.45, 1}},
      {"purchase", {1.1, 1}},      {"click", {0.06, 1}},       {"explosion", {2.8, 1}},
      {"shatter", {0.9, 1}},       {"menu_music", {24, 2}},    {"garage_ambience", {20, 2}},
  };
  return m;
}

class SoundgenTest : public AudioTest {
 protected:
  // Generates all sounds once for the suite. A failure is only stored here, and each test that
  // reads the files asserts ok_ first so that it stops with the generator's message.
  static void SetUpTestSuite() {
    // The process id keeps test runs going at the same time from writing into, or removing, each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("dravolt-sounds-" + std::to_string(getpid()));
    std::string error;
    ok_ = soundgen::generateAll(dir_.string(), error);
    error_ = error;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static inline fs::path dir_;
  static inline bool ok_ = false;
  static inline std::string error_;
};

TEST_F(SoundgenTest, WritesEveryGameSoundAsAValidWav) {
  ASSERT_TRUE(ok_) << error_;
  EXPECT_EQ(soundgen::soundList().size(), expectedSounds().size());
  for (const auto& [name, want] : expectedSounds()) {
    SCOPED_TRACE(name);
    fs::path file = dir_ / (name + ".wav");
    ASSERT_TRUE(fs::exists(file));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &spec, &data, &bytes), nullptr) << SDL_GetError();
    SDL_FreeWAV(data);
    EXPECT_EQ(spec.freq, 48000);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, want.channels);
    // A 16-bit sample takes 2 bytes, so the mono coin of 0.7 s should hold about 67200 bytes:
    // 67200 / (2 * 1 * 48000) = 0.7.
    EXPECT_NEAR(bytes / (2.0 * want.channels * 48000), want.seconds, 1e-3);

    // The game's loader reads it at its full length; a mono sound plays on both sides.
    auto clip = AudioClip::load(file.string());
    ASSERT_TRUE(clip->loaded());
    EXPECT_NEAR(clip->length(), want.seconds, 2e-3);
    if (want.channels == 1) {
      // Samples are interleaved, left at 2i and right at 2i + 1. Checking one frame in 97 is
      // enough to spot a side that differs.
      for (size_t i = 0; i < clip->frames(); i += 97) ASSERT_EQ(clip->samples()[2 * i], clip->samples()[2 * i + 1]);
    }
  }
}

TEST_F(SoundgenTest, SoundsAreAudibleUnclippedAndLoopWithoutASeam) {
  ASSERT_TRUE(ok_) << error_;
  for (const soundgen::SoundDef& d : soundgen::soundList()) {
    SCOPED_TRACE(d.name);
    auto clip = AudioClip::load((dir_ / (std::string(d.name) + ".wav")).string());
    const std::vector<float>& x = clip->samples();
    // The loudness sum divides by the frame count, and a step needs two frames to exist.
    ASSERT_GT(clip->frames(), 1u);
    for (size_t c = 0; c < 2; ++c) {
      double sum = 0;
      float peak = 0, maxStep = 0;
      for (size_t i = c; i < x.size(); i += 2) {
        ASSERT_TRUE(std::isfinite(x[i]));
        sum += static_cast<double>(x[i]) * x[i];
        peak = std::max(peak, std::abs(x[i]));
        // Steps are taken within one channel, two indexes apart; its first sample has no
        // predecessor.
        if (i >= 2) maxStep = std::max(maxStep, std::abs(x[i] - x[i - 2]));
      }
      EXPECT_GT(std::sqrt(sum / static_cast<double>(clip->frames())), 0.02) << "too quiet";
      EXPECT_LT(peak, 0.99f) << "clips";
      EXPECT_GT(peak, 0.5f);
      if (d.loops) {
        // The wrap goes from the channel's last sample to its first. It passes if that step is no
        // larger than the largest one inside the clip, so a loud, rough sound is allowed a larger
        // step than a smooth one.
        EXPECT_LE(std::abs(x[c] - x[x.size() - 2 + c]), maxStep) << "the loop jumps where it wraps";
      }
    }
  }
}

TEST_F(SoundgenTest, GeneratesTheSameSoundEveryBuildAndReportsAnUnwritableFolder) {
  soundgen::Sound a = soundgen::soundList()[0].make(), b = soundgen::soundList()[0].make();
  EXPECT_EQ(a.left, b.left);

  // A plain file stands where a parent folder is needed, so creating the folder fails even for a
  // user whom permissions would not stop.
  fs::path blocker = dir_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  std::string error;
  EXPECT_FALSE(soundgen::generateAll((blocker / "sounds").string(), error));
  EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace dv::test
