// Canvas scaling and anchored rectangles on different screens.
#include "UiFixture.h"

namespace dv::test {
namespace {

// The scale is the geometric mean of width/1920 and height/1080. For 1920x1200 that is sqrt(1 x
// 1.111), about 1.054; for 1080x1920 the two ratios cancel out to 1.
TEST(CanvasScale, MatchesWidthAndHeightEqually) {
  Canvas c;
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {3840, 2160, 2.0f},
               {1920, 1200, std::sqrt(1200.0f / 1080.0f)}, {1080, 1920, std::sqrt((1080.0f / 1920) * (1920.0f / 1080))}};
  for (auto& k : cases) {
    EXPECT_NEAR(c.scaleFactor(k.w, k.h), k.scale, 1e-4f) << k.w << "x" << k.h;
    Vec2 size = c.size(k.w, k.h);
    // Canvas size times scale must give back the window: 1920x1200 makes a canvas of about 1821 by
    // 1138 units.
    EXPECT_NEAR(size.x * k.scale, static_cast<float>(k.w), 0.05f);
    EXPECT_NEAR(size.y * k.scale, static_cast<float>(k.h), 0.05f);
  }
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, CornerAnchoredRectAndStretchedChildOnTwoScreens) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    start(w, h);
    Canvas* c = makeCanvas("canvas");
    // The pivot set below is the lower right corner, so the right edge is at 1920 - 40 = 1880 and
    // the left at 1460.
    RectTransform* corner = makeRect("corner", &c->gameObject(), {1, 0}, {-40, 40}, {420, 130});
    corner->pivot = {1, 0};
    RectTransform* inner = makeRect("inner", &corner->gameObject(), {0, 0}, {}, {});
    inner->anchorMax = {1, 1};
    // With anchors on both parent corners, sizeDelta is added to the parent's size: 420 - 20 = 400
    // wide, 10 in on each side.
    inner->sizeDelta = {-20, -20};

    Rect r = corner->rect();
    EXPECT_NEAR(r.x, 1920 - 40 - 420, 1e-3f);
    EXPECT_NEAR(r.y, 40, 1e-3f);
    EXPECT_NEAR(r.w, 420, 1e-3f);
    Rect in = inner->rect();
    EXPECT_NEAR(in.x, r.x + 10, 1e-3f);
    EXPECT_NEAR(in.y, r.y + 10, 1e-3f);
    EXPECT_NEAR(in.w, 400, 1e-3f);
    EXPECT_NEAR(in.h, 110, 1e-3f);

    // The same spot on screen in pixels, whatever the window size.
    Vec2 px = pixelOf(*c, {r.x + r.w, r.y});
    EXPECT_NEAR(px.x, w * (1880.0f / 1920), 0.01f);
    // Canvas y counts up from the bottom and pixel y down from the top, so 40 becomes 1080 - 40 =
    // 1040.
    EXPECT_NEAR(px.y, h * (1040.0f / 1080), 0.01f);
  }
}

TEST_F(LayoutTest, WiderScreenMovesRightAnchoredThings) {
  // The scale is sqrt(1.25), about 1.118, which makes the canvas about 2147 by 966.
  start(2400, 1080);  // wider than 16:9: the canvas gets wider than 1920
  Canvas* c = makeCanvas("canvas");
  RectTransform* right = makeRect("right", &c->gameObject(), {1, 0.5f}, {-100, 0}, {200, 200});
  Vec2 size = c->size();
  EXPECT_GT(size.x, 1920);
  EXPECT_LT(size.y, 1080);
  EXPECT_NEAR(right->rect().x, size.x - 200, 1e-3f);
  // Children of a plain object are placed on the canvas, not on the plain object.
  GameObject* plain = activeScene().createObject("plain", &right->gameObject());
  RectTransform* child = makeRect("child", plain, {0, 0}, {50, 50}, {100, 100});
  // Its middle is 50 from the canvas's left edge and it is 100 wide, so it starts at 0.
  EXPECT_NEAR(child->rect().x, 0, 1e-3f);
}

TEST_F(LayoutTest, ScaleAndRotationTurnAboutThePivot) {
  Canvas* c = makeCanvas("canvas");
  RectTransform* needle = makeRect("needle", &c->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 20});
  needle->pivot = {0, 0.5f};
  Vec2 centre{960, 540};
  needle->transform().setLocalRotation(90);
  Affine2 m = needle->canvasMatrix();
  // The matrix takes the unrotated point (1160, 540) and turns it counterclockwise to (960, 740).
  Vec2 tip = m.apply(centre + Vec2{200, 0});
  EXPECT_NEAR(tip.x, 960, 1e-2f);
  EXPECT_NEAR(tip.y, 740, 1e-2f);
  EXPECT_NEAR(m.apply(centre).x, 960, 1e-3f);  // the pivot stays put

  // A tab scaled 1.2 about its centre: its children grow with it.
  RectTransform* tab = makeRect("tab", &c->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  tab->transform().setLocalScale({1.2f, 1.2f, 1});
  // A rect without size marks the tab's upper right corner, 50 from the centre before scaling and
  // 60 after.
  RectTransform* mark = makeRect("mark", &tab->gameObject(), {1, 1}, {0, 0}, {0, 0});
  Vec2 corner = mark->canvasMatrix().apply({mark->rect().x, mark->rect().y});
  EXPECT_NEAR(corner.x, 960 + 60, 1e-2f);
  EXPECT_NEAR(corner.y, 540 + 60, 1e-2f);
}

}  // namespace
}  // namespace dv::test
