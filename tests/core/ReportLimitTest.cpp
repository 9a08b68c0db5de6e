// The report's event list stays bounded however long the game runs, and what the run waits
// for still sees every event.
#include <gtest/gtest.h>

#include "platform/core/Report.h"

namespace dv::test {
namespace {

class ReportLimitTest : public ::testing::Test {
 protected:
  void SetUp() override { report::clear(); }
  void TearDown() override {
    report::setEventLimit(report::kDefaultEventLimit);
    report::clear();
  }
};

TEST_F(ReportLimitTest, KeepsTheLastEventsAndCountsTheDroppedOnes) {
  report::setEventLimit(5);
  for (int i = 0; i < 12; ++i) report::event("tick", {{"n", i}});
  ASSERT_EQ(report::eventCount(), 5u);
  EXPECT_EQ(report::events().front()["n"], 7);
  EXPECT_EQ(report::events().back()["n"], 11);
  nlohmann::json built = report::build();
  EXPECT_EQ(built["events"].size(), 5u);
  EXPECT_EQ(built["events_dropped"], 7);

  // Repeated toasts still collapse into the kept event.
  report::toast("Out Of Feul", 2);
  report::toast("Out Of Feul", 2);
  EXPECT_EQ(report::events().back()["count"], 2);
}

TEST_F(ReportLimitTest, PatternsAskedForFirstSeeEventsThatAreNotKept) {
  report::setEventLimit(0);
  EXPECT_FALSE(report::firstMatch("level_finished"));
  EXPECT_FALSE(report::firstMatch("scene_load:shopscene"));
  report::event("scene_load", {{"name", "Level1.1"}});
  report::event("level_finished");
  report::event("scene_load", {{"name", "shopscene"}});
  EXPECT_EQ(report::eventCount(), 0u);
  EXPECT_TRUE(report::firstMatch("level_finished"));
  EXPECT_TRUE(report::firstMatch("scene_load:shopscene"));
  EXPECT_FALSE(report::firstMatch("scene_load:Map"));
  EXPECT_EQ(report::build()["events_dropped"], 3);
}

}  // namespace
}  // namespace dv::test
