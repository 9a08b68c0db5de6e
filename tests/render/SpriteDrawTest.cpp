// What a headless frame shows: sprites where the camera puts them, flips, draw order.
#include "RenderFixture.h"

namespace dv::test {

TEST_F(RenderTest, SpriteLandsWhereTheCameraPutsItAndBackgroundElsewhere) {
  auto square = Sprite::load("square.svg");  // 100 px at 100 px per unit: one unit
  EXPECT_FLOAT_EQ(square->size().x, 1.0f);
  EXPECT_FLOAT_EQ(square->size().y, 1.0f);
  addSprite("a", square, {2, 1, 0});
  camera->gameObject().transform().setPosition({1, 0, -10});
  frame();
  // Camera at x 1: world (2, 1) is 18 px right and 18 px above the centre (160, 90).
  EXPECT_EQ(at(178, 72), kRed);
  EXPECT_EQ(at(178 + 7, 72 - 7), kRed);
  EXPECT_EQ(at(178 + 11, 72), kBackground);  // the square is 18 px wide
  EXPECT_EQ(at(178, 72 + 11), kBackground);
  EXPECT_EQ(at(160, 90), kBackground);
  EXPECT_EQ(at(5, 5), kBackground);
}

TEST_F(RenderTest, ScaleRotationAndTintFollowTheObject) {
  auto* r = addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  r->transform().setLocalScale({4, 1, 1});
  r->transform().setRotation(90);  // 4 wide, turned upright: 1 x 4 on screen
  r->color = Color{0, 1, 0, 1};    // red tinted by green leaves black
  frame();
  EXPECT_EQ(atWorld({0, 1.7f}), (Pixel{0, 0, 0}));
  EXPECT_EQ(atWorld({0, -1.7f}), (Pixel{0, 0, 0}));
  EXPECT_EQ(atWorld({1.0f, 0}), kBackground);
  Rect b = r->bounds();
  EXPECT_NEAR(b.w, 1.0f, 1e-4);
  EXPECT_NEAR(b.h, 4.0f, 1e-4);
}

// A picture keeps a texture for each kind of copy (opaque or blended, tinted or not); a
// tint that changes from frame to frame must always land on the texture of its own kind.
TEST_F(RenderTest, ChangingTintsEachDrawWithTheirOwnBlending) {
  struct Case { Color tint; Pixel want; };
  const Case cases[] = {
      {{1, 1, 1, 1}, kRed},
      {{1, 1, 1, 0.5f}, {133, 10, 15}},  // half of the red over the background
      {{0, 1, 0, 1}, {0, 0, 0}},         // red tinted by green leaves black
      {{1, 1, 1, 1}, kRed},
      {{0, 1, 0, 0.5f}, {5, 10, 15}},    // half black over the background
      {{1, 1, 1, 0}, kBackground},
      {{1, 1, 1, 1}, kRed},
  };
  auto* r = addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  for (const Case& c : cases) {
    r->color = c.tint;
    frame();
    Pixel got = atWorld({0, 0});
    EXPECT_NEAR(got.r, c.want.r, 2) << c.tint.g << " " << c.tint.a;
    EXPECT_NEAR(got.g, c.want.g, 2) << c.tint.g << " " << c.tint.a;
    EXPECT_NEAR(got.b, c.want.b, 2) << c.tint.g << " " << c.tint.a;
  }
}

TEST_F(RenderTest, FlipAndNegativeScaleMirror) {
  struct Case { bool flipX; float scaleX; bool flipY; float scaleY; Pixel left; };
  const Case cases[] = {
      {false, 1, false, 1, kBlue},   {true, 1, false, 1, kGreen}, {false, -1, false, 1, kGreen},
      {true, -1, false, 1, kBlue},   {false, 1, true, 1, kBlue},  {false, 1, false, -1, kBlue},
  };
  auto halves = Sprite::load("halves.svg");  // blue left, green right, 2 x 1 units (viewBox)
  ASSERT_FLOAT_EQ(halves->size().x, 2.0f);
  auto* r = addSprite("h", halves, {0, 0, 0});
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    r->transform().setLocalScale({c.scaleX, c.scaleY, 1});
    frame();
    EXPECT_EQ(atWorld({-0.5f, 0}), c.left) << c.flipX << " " << c.scaleX;
    EXPECT_NE(atWorld({0.5f, 0}), c.left);
  }
}

TEST_F(RenderTest, DrawOrderByLayerThenOrderThenDepth) {
  struct Side { const char* layer; int order; float z; };
  struct Case { Side red, blue; Pixel top; };
  const Case cases[] = {
      {{"Default", 0, 0}, {"Default", 0, 1}, kRed},        // blue farther away
      {{"Default", 0, 5}, {"Default", 0, 1}, kBlue},       // red farther away
      {{"Default", 2, 5}, {"Default", 1, 0}, kRed},        // order beats depth
      {{"Background", 9, 0}, {"Default", 0, 9}, kBlue},    // layer beats order
      {{"Effects", 0, 0}, {"Foreground", 50, 0}, kRed},
      {{"ui", 0, 0}, {"Effects", 0, 0}, kRed},
      {{"NoSuchLayer", 1, 0}, {"Default", 0, 0}, kRed},    // unknown sorts as Default
  };
  auto* red = addSprite("r", Sprite::load("square.svg"), {0, 0, 0});
  auto* blue = addSprite("b", Sprite::white(), {0, 0, 0});
  blue->color = Color{0, 0, 1, 1};
  for (const Case& c : cases) {
    red->sortingLayer = c.red.layer;
    red->sortingOrder = c.red.order;
    red->transform().setPosition({0, 0, c.red.z});
    blue->sortingLayer = c.blue.layer;
    blue->sortingOrder = c.blue.order;
    blue->transform().setPosition({0, 0, c.blue.z});
    frame();
    EXPECT_EQ(atWorld({0, 0}), c.top) << c.red.layer << "/" << c.blue.layer;
  }
}

TEST_F(RenderTest, InactiveDisabledAndOffViewRenderersAreNotDrawn) {
  auto* a = addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  auto* off = addSprite("off", Sprite::load("square.svg"), {50, 0, 0});
  frame();
  EXPECT_EQ(renderSystem->drawnLastFrame(), 1);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(off->isVisible());
  a->setEnabled(false);
  frame();
  EXPECT_EQ(atWorld({0, 0}), kBackground);
  a->setEnabled(true);
  a->gameObject().setActive(false);
  frame();
  EXPECT_EQ(atWorld({0, 0}), kBackground);
  EXPECT_FALSE(a->isVisible());
  a->gameObject().setActive(true);
  frame();
  EXPECT_EQ(atWorld({0, 0}), kRed);
}

TEST_F(RenderTest, VisibilityWorksWithDrawingOffAndFollowsTheCamera) {
  renderSystem->setEnabled(false);
  auto* r = addSprite("a", Sprite::load("square.svg"), {9.3f, 0, 0});  // view reaches x 8.89
  EXPECT_TRUE(r->isVisible());  // its left edge (8.8) is inside
  r->transform().setPosition({9.5f, 0, 0});
  EXPECT_FALSE(r->isVisible());
  camera->orthographicSize = 6;  // wider view: x reaches 10.67
  EXPECT_TRUE(r->isVisible());
  camera->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOne) {
  GameObject* other = activeScene().createObject("other");
  other->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject().tag = "Untagged";
  EXPECT_EQ(Camera::main(), camera);  // the first enabled one
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), other->getComponent<Camera>());
}

TEST_F(RenderTest, OverlaysDrawOnTopAndHooksWrapTheWorld) {
  addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  std::vector<std::string> calls;
  renderSystem->addPreRenderHook([&] { calls.push_back("pre"); });
  renderSystem->addPostRenderHook([&] { calls.push_back("post"); });
  renderSystem->addOverlay(5, [&](Graphics& g) {
    calls.push_back("overlay5");
    g.fillRect(SDL_FRect{150, 80, 20, 20}, Color{0, 1, 0, 1});
  });
  int id = renderSystem->addOverlay(1, [&](Graphics&) { calls.push_back("overlay1"); });
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"pre", "overlay1", "overlay5", "post"}));
  EXPECT_EQ(at(160, 90), kGreen);
  renderSystem->removeHook(id);
  calls.clear();
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"pre", "overlay5", "post"}));
}

TEST_F(RenderTest, SavePngWritesTheLastFrame) {
  addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  frame();
  std::string path = (std::filesystem::temp_directory_path() / "dv_render_frame.png").string();
  ASSERT_TRUE(graphics->savePng(path));
  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + 90 * rgba->pitch + 160 * 4;
  EXPECT_EQ((Pixel{p[0], p[1], p[2]}), kRed);
  EXPECT_EQ(rgba->w, kW);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(back);
  std::filesystem::remove(path);
}

}  // namespace dv::test
