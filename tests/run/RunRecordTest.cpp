// The run record's own format: what goes in comes out, and the ghost's pose between frames.
#include <gtest/gtest.h>

#include <cmath>

#include "run/RunRecord.h"

namespace dv {
namespace {

// Checks that a record survives encoding, that damaged or inconsistent bytes are refused with a
// message, and how poses are interpolated. Each test starts from sample(), which holds three input
// frames, two poses half a second apart and three advert events. The encoded bytes end in an eight
// byte checksum, so a test that edits them must seal them again before decoding.
RunRecord sample() {
  RunRecord r;
  r.gameVersion = "1.2.3";
  r.level = "Level1.4";
  r.levelHash = 0x0123456789abcdefull;
  r.car = "car2";
  r.loadout = {{"/Engine", 3}, {"/Turbo", 0}};
  r.autopilot = true;
  r.seed = 0xfeedfacecafebeefull;
  r.clock.time = 12.5;
  r.clock.accumulator = 0.013;
  r.clock.frameCount = 777;
  r.finished = true;
  r.finishTime = 41.2;
  r.finishSeconds = 41;
  r.kills = 17;
  r.money = 230;
  r.input.buttons = {"gas", "pausebutton"};
  r.input.frames = {{1.0f / 60, {{0, ButtonAction::Press, true}}},
                    {0.031f, {{1, ButtonAction::Release, false}, {0, ButtonAction::ReleaseWithoutClick, true}}},
                    {0.007f, {}}};
  r.poses = {{0, 0, 1, 170, 1, 0, 10, -1, 0, 20}, {0.5f, 10, 3, -170, 11, 2, 350, 9, 2, 0}};
  r.adverts = {{1, AdvertEvent::Opening, false}, {1, AdvertEvent::Failed, true}, {2, AdvertEvent::Closed, false}};
  return r;
}

TEST(RunRecord, DecodesWhatItEncoded) {
  RunRecord r = sample();
  std::string error;
  auto back = RunRecord::decode(r.encode(), "rec", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->gameVersion, r.gameVersion);
  EXPECT_EQ(back->level, r.level);
  EXPECT_EQ(back->levelHash, r.levelHash);
  EXPECT_EQ(back->car, r.car);
  EXPECT_EQ(back->loadout, r.loadout);
  EXPECT_EQ(back->autopilot, r.autopilot);
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->clock.time, r.clock.time);
  EXPECT_EQ(back->clock.accumulator, r.clock.accumulator);
  EXPECT_EQ(back->clock.frameCount, r.clock.frameCount);
  EXPECT_EQ(back->finishTime, r.finishTime);
  EXPECT_EQ(back->kills, r.kills);
  EXPECT_EQ(back->money, r.money);
  EXPECT_EQ(back->input, r.input);
  EXPECT_EQ(back->poses, r.poses);
  EXPECT_EQ(back->adverts, r.adverts);
}

// A record with its checksum made to match its edited body again.
std::string sealed(std::string body) {
  // The sum covers the body without its own eight bytes, so the caller has to cut off the old
  // checksum first.
  uint64_t sum = fnv1a(body);
  body.append(reinterpret_cast<const char*>(&sum), 8);
  return body;
}

TEST(RunRecord, ReadsTheFormatBeforeAdvertsAndRefusesAdvertsOutsideItsFrames) {
  RunRecord r = sample();
  r.adverts.clear();
  // Without adverts the bytes end in a four byte count of zero and the checksum, which are the 12
  // bytes cut off below.
  std::string bytes = r.encode();
  // The first format ended with the poses: no advert count.
  std::string first = bytes.substr(0, bytes.size() - 8 - 4);
  // Bytes 4 and 5 hold the format version, low byte first, so this turns it into 1.
  first[4] = 1;
  first[5] = 0;
  std::string error;
  auto old = RunRecord::decode(sealed(first), "old", &error);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(old->input, r.input);
  EXPECT_TRUE(old->adverts.empty());

  // Three input frames allow advert frames 0 to 2, so 3 is out of range. The second list stays in
  // range but steps back from 2 to 1, which is refused too.
  for (auto adverts : {std::vector<RecordedAdvert>{{3, AdvertEvent::Reward, false}},
                       std::vector<RecordedAdvert>{{2, AdvertEvent::Reward, false}, {1, AdvertEvent::Closed, false}}}) {
    r.adverts = adverts;
    EXPECT_FALSE(RunRecord::decode(r.encode(), "rec", &error));
    EXPECT_NE(error.find("advert event out of its frames"), std::string::npos) << error;
  }
}

TEST(RunRecord, EveryCutOfARecordIsRefused) {
  std::string bytes = sample().encode();
  // Runs from the empty string up to one byte short of the full record.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(RunRecord::decode(std::string_view(bytes).substr(0, n), "rec", &error)) << n;
    // rfind with position 0 tests for a prefix: each message starts with the name given to
    // decode().
    EXPECT_EQ(error.rfind("rec: ", 0), 0u) << error;
  }
}

TEST(RunRecord, PosesBetweenFramesTurnTheShortWayRound) {
  RunRecord r = sample();
  CarPose p;
  // 0.25 is halfway between the poses at 0 and 0.5, so x is (0 + 10) / 2 and y is (1 + 3) / 2. A
  // plain average would turn the front wheel's 10 and 350 into 180. The body angle is compared
  // without its sign, since 180 and -180 are the same direction.
  ASSERT_TRUE(r.poseAt(0.25, p));
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(p.y, 2);
  // 170 to -170 degrees is 20 degrees through 180, not 340 back through 0.
  EXPECT_NEAR(std::fabs(p.angle), 180, 1e-3);
  EXPECT_NEAR(p.frontAngle, 0, 1e-3);  // 10 to 350: through 0
  EXPECT_FLOAT_EQ(p.backAngle, 10);
  // Before the first and after the last frame the car stands where the record starts and ends.
  ASSERT_TRUE(r.poseAt(-1, p));
  EXPECT_FLOAT_EQ(p.x, 0);
  ASSERT_TRUE(r.poseAt(9, p));
  EXPECT_FLOAT_EQ(p.x, 10);
  // With no poses there is no end to hold on to, so the call returns false.
  EXPECT_FALSE(RunRecord{}.poseAt(0, p));
}

}  // namespace
}  // namespace dv
