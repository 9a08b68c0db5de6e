// The mixer's output stage keeps loud moments inside full scale without touching quiet ones.
#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"

namespace dv {
namespace {

TEST(MixerLimit, LinearBelowTheKneeSmoothAboveAndNeverPastFullScale) {
  for (float x : {0.0f, 0.25f, -0.5f, 0.9f, -0.9f}) EXPECT_FLOAT_EQ(Mixer::limit(x), x);
  float prev = Mixer::limit(0.9f);
  for (float x = 0.95f; x < 8.0f; x += 0.05f) {
    float y = Mixer::limit(x);
    if (x < 1.5f) {
      EXPECT_GT(y, prev) << x;  // still rising: loud stays louder than less loud
    }
    EXPECT_GE(y, prev) << x;
    EXPECT_LE(y, 1.0f) << x;
    EXPECT_FLOAT_EQ(Mixer::limit(-x), -y);
    prev = y;
  }
}

}  // namespace
}  // namespace dv
