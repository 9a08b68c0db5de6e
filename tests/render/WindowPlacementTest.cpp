// The window a player left is opened the same way next time, but only from values a window
// can have: a stored size or place out of range opens the default window instead.
#include <gtest/gtest.h>

#include "platform/render/WindowPlacement.h"

namespace dv::test {
namespace {

TEST(WindowPlacement, StoredValuesAreCheckedBeforeTheWindowOpens) {
  struct Case {
    int width, height;
    std::optional<int> x, y;
    bool ok;
  };
  const Case cases[] = {
      {1280, 720, 100, 80, true},       {1920, 1080, std::nullopt, std::nullopt, true},
      {160, 120, -1900, 0, true},       {159, 720, 0, 0, false},
      {1280, 119, 0, 0, false},         {7681, 720, 0, 0, false},
      {1280, 4321, 0, 0, false},        {1280, 720, 30000, 0, false},
      {1280, 720, 0, -30000, false},    {1280, 720, 10, std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto p = WindowPlacement::checked(c.width, c.height, c.x, c.y, true);
    ASSERT_EQ(p.has_value(), c.ok) << c.width << "x" << c.height;
    if (p) {
      EXPECT_EQ(p->width, c.width);
      EXPECT_EQ(p->x, c.x);
      EXPECT_TRUE(p->fullscreen);
    }
  }
}

}  // namespace
}  // namespace dv::test
