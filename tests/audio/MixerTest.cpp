// Sources played through the mixer: timing of pitch, delays, pauses and clip ends, in both
// the headless path (state only) and the mixed path (real output).
#include <algorithm>

#include "audio/AudioFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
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

}  // namespace
}  // namespace dv::test
