// Sources played through the mixer: timing of pitch, delays, pauses and clip ends, in both
// the headless path (state only) and the mixed path (real output); sound files converted as
// SDL's audio stream converts them.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/AudioFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"

namespace dv::test {
namespace {

float peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  return m;
}

struct PitchCase {
  float pitch;
  bool mixed;      // through mix() rather than advance()
  int frames;      // 60 Hz frames until a 1 s clip ends
};

class PitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, ClipLastsItsLengthOverPitch) {
  const PitchCase c = GetParam();
  AudioSource src;
  src.clip = constantClip(1.0, 0.1f);
  src.pitch = c.pitch;
  src.play();
  int n = 0;
  std::vector<float> out;
  while (src.isPlaying() && n < 1000) {
    if (c.mixed) mixFrame(out);
    else frame();
    ++n;
  }
  EXPECT_EQ(n, c.frames);
  EXPECT_FLOAT_EQ(src.time(), 0.0f);  // an ended clip rewinds
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{1, false, 60}, PitchCase{2, false, 30}, PitchCase{4, false, 15},
                                           PitchCase{1, true, 60}, PitchCase{2, true, 30}, PitchCase{0.5f, true, 120}));

TEST_F(AudioTest, PitchRaisesTheFrequencyByResampling) {
  AudioSource src;
  src.clip = sineClip(1.0, 500);
  src.loop = true;
  src.pitch = 2;
  src.play();
  std::vector<float> out;
  int crossings = 0;
  float prev = 0;
  for (int f = 0; f < 30; ++f) {  // half a second
    mixFrame(out);
    for (size_t i = 0; i < out.size(); i += 2) {
      if ((prev < 0) != (out[i] < 0) && i + f > 0) ++crossings;
      prev = out[i];
    }
  }
  // 1000 Hz for 0.5 s: 500 periods, two crossings each.
  EXPECT_NEAR(crossings, 1000, 4);
}

TEST_F(AudioTest, DelayedPlayWaitsThenStarts) {
  AudioSource src;
  src.clip = constantClip(2.0, 0.5f);
  src.playDelayed(0.5f);
  EXPECT_TRUE(src.isPlaying());  // waiting counts as playing
  std::vector<float> out;
  for (int f = 0; f < 30; ++f) {
    mixFrame(out);
    EXPECT_EQ(peak(out), 0.0f) << "sound before the delay, frame " << f;
    EXPECT_TRUE(src.isPlaying());
  }
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  mixFrame(out);
  EXPECT_FLOAT_EQ(peak(out), 0.5f);
  EXPECT_NEAR(src.time(), kFrame, 1e-4);

  // Headless: the same delay moves with each frame's time.
  AudioSource later;
  later.clip = constantClip(2.0, 0.5f);
  later.playDelayed(0.25f);
  for (int f = 0; f < 15; ++f) frame();
  EXPECT_FLOAT_EQ(later.time(), 0.0f);
  for (int f = 0; f < 15; ++f) frame();
  EXPECT_NEAR(later.time(), 0.25, 1e-3);
}

TEST_F(AudioTest, PauseKeepsThePositionAndUnPauseContinues) {
  AudioSource src;
  src.clip = constantClip(2.0, 0.5f);
  src.play();
  for (int f = 0; f < 18; ++f) frame();  // 0.3 s
  src.pause();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  std::vector<float> out;
  for (int f = 0; f < 60; ++f) mixFrame(out);
  EXPECT_EQ(peak(out), 0.0f);
  EXPECT_NEAR(src.time(), 0.3, 1e-3);

  src.unPause();
  EXPECT_TRUE(src.isPlaying());
  for (int f = 0; f < 12; ++f) frame();
  EXPECT_NEAR(src.time(), 0.5, 1e-3);

  // play() on a paused source continues too (the pause menu's resume); stop() rewinds.
  src.pause();
  src.play();
  EXPECT_NEAR(src.time(), 0.5, 1e-3);
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  src.pause();  // pausing a stopped source leaves it stopped
  src.unPause();
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, OnlyLoopingClipsKeepPlaying) {
  AudioSource once, looped;
  once.clip = looped.clip = constantClip(0.5, 0.2f);
  looped.loop = true;
  once.play();
  looped.play();
  for (int f = 0; f < 72; ++f) frame();  // 1.2 s
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.2, 1e-3);

  // Turning loop off while playing lets the clip run out at its end.
  looped.loop = false;
  for (int f = 0; f < 17; ++f) frame();
  EXPECT_TRUE(looped.isPlaying());
  for (int f = 0; f < 2; ++f) frame();
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(AudioTest, MasterAndSourceVolumesScaleTheMix) {
  AudioSource a, b;
  a.clip = constantClip(1.0, 0.4f);
  b.clip = constantClip(1.0, 0.2f);
  b.volume = 0.5f;
  a.play();
  b.play();
  std::vector<float> out;
  struct Case { float master; float expected; };
  for (Case c : {Case{1, 0.5f}, Case{0.5f, 0.25f}, Case{0, 0}}) {
    AudioListener::setVolume(c.master);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.master);
    mixFrame(out);
    EXPECT_NEAR(*std::min_element(out.begin(), out.end()), c.expected, 1e-6) << "master " << c.master;
    EXPECT_NEAR(peak(out), c.expected, 1e-6) << "master " << c.master;
  }
  // Master volume 0 silences the sound but the sources go on (the pause menu).
  EXPECT_TRUE(a.isPlaying());
  AudioListener::setVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, SwitchedOffOrDestroyedSourcesFallSilent) {
  Engine engine;
  Scene scene("audio", 0);
  scene.setLive(true);
  GameObject* obj = scene.createObject("zombie");
  auto* src = obj->addComponent<AudioSource>();
  src->clip = constantClip(1.0, 0.3f);
  src->loop = true;
  src->play();
  ASSERT_TRUE(src->isPlaying());
  obj->setActive(false);
  EXPECT_FALSE(src->isPlaying());

  // A clone carries the settings but does not play until told to.
  obj->setActive(true);
  src->play();
  GameObject* copy = scene.cloneObject(*obj, {}, 0);
  auto* copySrc = copy->getComponent<AudioSource>();
  ASSERT_NE(copySrc, nullptr);
  EXPECT_EQ(copySrc->clip, src->clip);
  EXPECT_TRUE(copySrc->loop);
  EXPECT_FALSE(copySrc->isPlaying());

  int before = Mixer::get().activeVoices();
  scene.destroyAll();
  EXPECT_EQ(Mixer::get().activeVoices(), before - 1);
  std::vector<float> out;
  mixFrame(out);
  EXPECT_EQ(peak(out), 0.0f);
}

TEST_F(AudioTest, MissingFileGivesATenthOfASecondOfSilence) {
  auto clip = AudioClip::load("no/such/sound.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->loaded());
  EXPECT_NEAR(clip->length(), 0.1, 1e-6);
  EXPECT_EQ(peak(clip->samples()), 0.0f);
  EXPECT_EQ(AudioClip::load("no/such/sound.wav"), clip);  // cached
}

// A 16-bit PCM file of these samples (interleaved when stereo).
void writeWav(const std::string& path, int channels, int rate, const std::vector<Sint16>& samples) {
  auto u32 = [](std::string& o, uint32_t v) { for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [](std::string& o, uint16_t v) { for (int i = 0; i < 2; ++i) o.push_back(static_cast<char>(v >> (8 * i))); };
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::string o = "RIFF";
  u32(o, 36 + data);
  o += "WAVEfmt ";
  u32(o, 16);
  u16(o, 1);
  u16(o, static_cast<uint16_t>(channels));
  u32(o, static_cast<uint32_t>(rate));
  u32(o, static_cast<uint32_t>(rate * channels * 2));
  u16(o, static_cast<uint16_t>(channels * 2));
  u16(o, 16);
  o += "data";
  u32(o, data);
  for (Sint16 v : samples) u16(o, static_cast<uint16_t>(v));
  std::ofstream(path, std::ios::binary) << o;
}

TEST_F(AudioTest, SoundsAreConvertedToTheBitsAnSdlStreamGives) {
  const auto dir = std::filesystem::temp_directory_path() / ("dravolt-clips-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<Sint16> samples = {-32768, 32767, -1, 0, 1, 12345, -12345};
  for (int i = 0; i < 4001; ++i) samples.push_back(static_cast<Sint16>((i * 7919) % 65536 - 32768));
  // The game's own sounds (16-bit at the mixer's rate, mono and stereo) and another rate.
  const struct {
    int channels, rate;
  } cases[] = {{1, Mixer::kSampleRate}, {2, Mixer::kSampleRate}, {2, 44100}, {1, 22050}};
  for (const auto& c : cases) {
    const std::string path = (dir / (std::to_string(c.channels) + "_" + std::to_string(c.rate) + ".wav")).string();
    writeWav(path, c.channels, c.rate, samples);
    auto clip = AudioClip::load(path);
    ASSERT_TRUE(clip->loaded()) << path;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(c.channels), c.rate, AUDIO_F32SYS, 2, Mixer::kSampleRate);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * 2)), 0);
    ASSERT_EQ(SDL_AudioStreamFlush(stream), 0);
    std::vector<float> want(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    int got = SDL_AudioStreamGet(stream, want.data(), static_cast<int>(want.size() * sizeof(float)));
    SDL_FreeAudioStream(stream);
    want.resize(static_cast<size_t>(got) / sizeof(float) / 2 * 2);
    ASSERT_EQ(clip->samples().size(), want.size()) << path;
    EXPECT_EQ(std::memcmp(clip->samples().data(), want.data(), want.size() * sizeof(float)), 0) << path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dv::test
