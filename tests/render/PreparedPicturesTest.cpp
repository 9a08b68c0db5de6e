// Pictures made ahead of a scene's first frame: large SVGs drawn in bands of rows on
// several cores, textures that hold only the rows of their bands, and a scene prepared
// while it loads whose first frame rasterises nothing.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "RenderFixture.h"

namespace dv::test {

TEST_F(RenderTest, ALargePictureDrawnInBandsMatchesOneWholeDrawing) {
  auto sky = Sprite::load("skyline.svg");
  // 800 x 400 is many bands; the picture's own aspect, so SDL_image draws it whole alike.
  const Sprite::RasterRequest request{sky.get(), 800, 400, false, false};
  Sprite::prepareRasters(*graphics, {&request, 1});
  SDL_Surface* banded = sky->rasterSurface(*graphics, 800, 400);
  ASSERT_NE(banded, nullptr);
  ASSERT_EQ(banded->w, 800);
  ASSERT_EQ(banded->h, 400);

  SDL_RWops* rw = SDL_RWFromFile((std::filesystem::path(__FILE__).parent_path() / "data" / "skyline.svg").c_str(), "rb");
  SDL_Surface* whole = SDL_ConvertSurfaceFormat(IMG_LoadSizedSVG_RW(rw, 800, 0), SDL_PIXELFORMAT_RGBA32, 0);
  SDL_RWclose(rw);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->h, 400);
  int worst = 0;
  long differing = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 800 * 4; ++x) {
      int d = std::abs(static_cast<const Uint8*>(banded->pixels)[y * banded->pitch + x] -
                       static_cast<const Uint8*>(whole->pixels)[y * whole->pitch + x]);
      worst = std::max(worst, d);
      differing += d > 2;
    }
  SDL_FreeSurface(whole);
  // Band seams smooth the slanted edges as one drawing does: at most a shade off, here and there.
  EXPECT_LE(worst, 24);
  EXPECT_LT(differing, 40);
}

TEST_F(RenderTest, BandsLeaveOutOnlyShapesThatCannotTouchTheirRows) {
  // The same shapes twice: loose, so each band of rows is handed only those that reach it,
  // and each wrapped in a group, which every band keeps. Both must come out the same to the
  // byte, at the picture's own aspect and stretched, with shapes across the bands' seams.
  auto loose = Sprite::load("bands.svg");
  auto kept = Sprite::load("bands_kept.svg");
  for (auto [w, h] : {std::pair{1200, 600}, std::pair{1000, 333}}) {
    const Sprite::RasterRequest requests[] = {{loose.get(), w, h, false, false}, {kept.get(), w, h, false, false}};
    Sprite::prepareRasters(*graphics, requests);
    SDL_Surface* a = loose->rasterSurface(*graphics, w, h);
    SDL_Surface* b = kept->rasterSurface(*graphics, w, h);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->h, h);
    ASSERT_EQ(b->h, h);
    long differing = 0;
    for (int y = 0; y < h; ++y)
      differing += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                               static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(w) * 4) != 0;
    EXPECT_EQ(differing, 0) << w << "x" << h << ": rows that differ";
  }
}

TEST_F(RenderTest, PicturesPreparedForAFrameOnTheProcessorComeReadyToCopyWithoutTextures) {
  frame();  // the headless frame is drawn on the processor from its first frame on
  const SoftwareFrame* software = graphics->softwareFrame();
  ASSERT_NE(software, nullptr);
  // One picture large enough to be drawn in bands by several cores, one drawn whole.
  auto sky = Sprite::load("skyline.svg");
  auto small = Sprite::load("skyline.svg", Vec2{0.5f, 0.25f});
  const Sprite::RasterRequest requests[] = {{sky.get(), 800, 400, false, false}, {small.get(), 40, 20, true, false}};
  Sprite::prepareRasters(*graphics, requests);
  for (const auto& q : requests) {
    const Sprite::Raster* r = q.sprite->raster(*graphics, q.width, q.height, q.mirrorX, q.mirrorY);
    ASSERT_NE(r, nullptr) << q.width;
    for (const PictureTextures& t : r->textures) EXPECT_EQ(t.any(), nullptr) << q.width;
    // Every row premultiplied as one pass over the whole picture makes it.
    std::vector<Uint32> whole;
    SoftwareFrame::premultiply(*r->surface, software->layout(), whole);
    const Uint32* made = r->textures[0].framePixels(software->layout());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), made)) << q.width;
  }
}

TEST_F(RenderTest, ALargePictureWithClearRowsDrawsRightUprightAndMirrored) {
  // The skyline: clear above, half see-through red in the middle, solid blue below. Drawn
  // large (720 x 360 pixels), its textures hold only the rows of their own bands.
  camera->orthographicSize = 2.5f;
  auto* r = addSprite("skyline", Sprite::load("skyline.svg"), {0, 0, 0});
  r->transform().setLocalScale({5, 5, 1});
  const Pixel half{132, 10, 15};  // red at half alpha over the background
  struct Case { bool flipX, flipY; Pixel top, middle, bottom; };
  const Case cases[] = {
      {false, false, kBackground, half, kBlue},
      {false, true, kBlue, half, kBackground},
      {true, true, kBlue, half, kBackground},
      {true, false, kBackground, half, kBlue},
  };
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    frame();
    const Pixel got[3] = {atWorld({1, 2}), atWorld({1, 0}), atWorld({1, -2})};
    const Pixel want[3] = {c.top, c.middle, c.bottom};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(got[i].r, want[i].r, 3) << c.flipX << c.flipY << " row " << i;
      EXPECT_NEAR(got[i].g, want[i].g, 3) << c.flipX << c.flipY << " row " << i;
      EXPECT_NEAR(got[i].b, want[i].b, 3) << c.flipX << c.flipY << " row " << i;
    }
  }
}

TEST_F(RenderTest, ASceneMadeReadyWhileItLoadsDrawsItsFirstFrameWithoutRasterising) {
  for (bool prepared : {true, false}) {
    Sprite::clearCache();
    RenderSystem* render = renderSystem.get();
    const std::string name = prepared ? "prepared" : "unprepared";
    engine->scenes().registerScene(name, [render, prepared](SceneBuild& b) {
      auto cam = std::make_shared<Camera*>(nullptr);
      b.step("objects", [cam](Scene& s) {
        GameObject* o = s.createObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().setPosition({0, 0, -10});
        *cam = o->addComponent<Camera>();
        (*cam)->orthographicSize = 5;
        GameObject* picture = s.createObject("halves");
        auto* r = picture->addComponent<SpriteRenderer>();
        r->sprite = Sprite::load("halves.svg");
        r->flipX = true;
        picture->transform().setLocalScale({1.5f, 1.5f, 1});
      });
      if (prepared) b.step("pictures", [render, cam](Scene& s) { render->prepareScene(s, **cam); });
    });
    engine->scenes().loadSceneAsync(name);
    for (int guard = 0; engine->scenes().activeSceneName() != name && guard < 10; ++guard) frame();
    ASSERT_EQ(engine->scenes().activeSceneName(), name);
    camera = Camera::main();
    long before = Sprite::rasterised();
    frame();
    if (prepared)
      EXPECT_EQ(Sprite::rasterised(), before);
    else
      EXPECT_GT(Sprite::rasterised(), before);  // the check can tell
    EXPECT_EQ(atWorld({-1, 0}), kGreen) << prepared;  // mirrored: green on the left
    EXPECT_EQ(atWorld({1, 0}), kBlue) << prepared;
  }
}

TEST_F(RenderTest, APictureOfChangingWidthDrawsFromSizeStepsMadeWhileItsSceneLoads) {
  // A coin spinning on its edge: its width changes every frame, from a sliver to full.
  for (bool prepared : {true, false}) {
    Sprite::clearCache();
    RenderSystem* render = renderSystem.get();
    const std::string name = prepared ? "spinning prepared" : "spinning unprepared";
    auto spinning = std::make_shared<SpriteRenderer*>(nullptr);
    engine->scenes().registerScene(name, [render, prepared, spinning](SceneBuild& b) {
      auto cam = std::make_shared<Camera*>(nullptr);
      b.step("objects", [cam, spinning](Scene& s) {
        GameObject* o = s.createObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().setPosition({0, 0, -10});
        *cam = o->addComponent<Camera>();
        (*cam)->orthographicSize = 5;
        GameObject* picture = s.createObject("halves");
        *spinning = picture->addComponent<SpriteRenderer>();
        (*spinning)->sprite = Sprite::load("halves.svg");
        (*spinning)->changingSize = true;
        picture->transform().setLocalScale({3, 3, 1});
      });
      if (prepared) b.step("pictures", [render, cam](Scene& s) { render->prepareScene(s, **cam); });
    });
    engine->scenes().loadSceneAsync(name);
    for (int guard = 0; engine->scenes().activeSceneName() != name && guard < 10; ++guard) frame();
    ASSERT_EQ(engine->scenes().activeSceneName(), name);
    camera = Camera::main();
    long before = Sprite::rasterised();
    for (int i = 0; i <= 40; ++i) {
      float width = 0.12f + 0.88f * static_cast<float>(i % 21) / 20.0f;
      (*spinning)->transform().setLocalScale({3 * width, 3, 1});
      frame();
    }
    if (prepared)
      EXPECT_EQ(Sprite::rasterised(), before);
    else
      EXPECT_GT(Sprite::rasterised(), before);  // the check can tell
    // At full width the picture shows as drawn upright: blue on the left, green on the right.
    (*spinning)->transform().setLocalScale({3, 3, 1});
    frame();
    EXPECT_EQ(atWorld({-0.8f, 0}), kBlue) << prepared;
    EXPECT_EQ(atWorld({0.8f, 0}), kGreen) << prepared;
  }
}

}  // namespace dv::test
