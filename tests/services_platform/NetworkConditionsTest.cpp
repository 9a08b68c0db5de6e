// The fault modes and their names as flags give them, and the seeded pretend network.
#include <gtest/gtest.h>

#include "platform/services/NetworkConditions.h"
#include "platform/services/ServiceConfig.h"

namespace dv::test {
namespace {

using namespace stores;

// Checks that the names of the fault modes parse back to the same mode, and that a pretend network
// built from a mode and a seed keeps to that mode's delays and failure counts.
TEST(ServiceConfigNames, ModesReadTheirFlagNamesAndNothingElse) {
  for (NetworkMode m : {NetworkMode::Ok, NetworkMode::Offline, NetworkMode::Slow, NetworkMode::Flaky})
    EXPECT_EQ(parseNetworkMode(networkModeName(m)), m);
  for (AdvertMode m : {AdvertMode::Auto, AdvertMode::Watch, AdvertMode::Skip, AdvertMode::FailLoad, AdvertMode::FailShow})
    EXPECT_EQ(parseAdvertMode(advertModeName(m)), m);
  EXPECT_EQ(advertModeName(AdvertMode::FailLoad), "fail-load");
  EXPECT_EQ(parsePromptAnswer("refuse"), PromptAnswer::Refuse);
  // Only an exact match parses: a change of case, an underscore for the hyphen or a trailing space
  // is enough to give nothing.
  for (const char* bad : {"", "OK", "online", "fail_load", "offline "}) {
    EXPECT_FALSE(parseNetworkMode(bad)) << bad;
    EXPECT_FALSE(parseAdvertMode(bad)) << bad;
  }
}

TEST(NetworkConditions, ModesShapeDelaysAndFailures) {
  struct Case {
    NetworkMode mode;
    double minDelay, maxDelay;
    int minFailures, maxFailures;  // of 200 calls
  } cases[] = {
      {NetworkMode::Ok, 0.2, 0.5, 0, 0},
      {NetworkMode::Offline, 0.2, 0.5, 200, 200},
      {NetworkMode::Slow, 1.2, 6.0, 0, 0},
      {NetworkMode::Flaky, 0.2, 2.0, 40, 110},
  };
  for (const Case& c : cases) {
    // The fixed seed keeps the failure count the same from run to run. The Flaky bounds, 40 to 110
    // of 200 calls, accept a rate of 20 to 55 percent.
    NetworkConditions net(c.mode, 7);
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      CallOutcome o = net.serviceCall();
      EXPECT_GE(o.delay, c.minDelay);
      EXPECT_LE(o.delay, c.maxDelay);
      failures += o.failed;
    }
    EXPECT_GE(failures, c.minFailures) << networkModeName(c.mode);
    EXPECT_LE(failures, c.maxFailures) << networkModeName(c.mode);
  }
}

TEST(NetworkConditions, TheSameSeedRepeatsTheRun) {
  NetworkConditions a(NetworkMode::Flaky, 42), b(NetworkMode::Flaky, 42), c(NetworkMode::Flaky, 43);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    CallOutcome x = a.advertLoad(), y = b.advertLoad(), z = c.advertLoad();
    EXPECT_EQ(x.delay, y.delay);
    EXPECT_EQ(x.failed, y.failed);
    // One differing delay in 50 calls is enough, as two seeds may agree on a single call.
    differs |= x.delay != z.delay;
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace dv::test
