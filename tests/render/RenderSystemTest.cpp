// Frames that would show the picture already on screen are left out; any change a draw
// reads brings the next frame back.
#include <functional>

#include "RenderFixture.h"

namespace dv::test {

TEST_F(RenderTest, UnchangedFramesAreLeftOutAndAnyChangeIsDrawn) {
  renderSystem->setSkipUnchanged(true);
  auto* r = addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  for (int i = 0; i < 4; ++i) frame();  // the frames after a load are always drawn
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec2 probe;
    Pixel want;
  };
  const Case cases[] = {
      {"tint", [&] { r->color = Color{0, 0, 0, 1}; }, {0, 0}, {0, 0, 0}},  // the red square turns black
      {"move", [&] { r->transform().setPosition({2, 0, 0}); }, {2, 0}, {0, 0, 0}},
      {"camera", [&] { camera->transform().setPosition({2, 0, -10}); }, {2, 0}, {0, 0, 0}},
      {"switched off", [&] { r->setEnabled(false); }, {2, 0}, kBackground},
      {"background", [&] { camera->backgroundColor = Color::rgba8(0, 255, 0); }, {2, 0}, kGreen},
  };
  for (const Case& c : cases) {
    long drawn = renderSystem->framesDrawn(), skipped = renderSystem->framesSkipped();
    frame();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn) << "nothing changed before " << c.change;
    EXPECT_EQ(renderSystem->framesSkipped(), skipped + 1) << "nothing changed before " << c.change;
    c.apply();
    frame();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn + 1) << c.change;
    EXPECT_EQ(atWorld(c.probe), c.want) << c.change;
  }
}

}  // namespace dv::test
