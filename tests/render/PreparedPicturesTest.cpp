// Pictures made ahead of a scene's first frame: large SVGs drawn in bands of rows on
// several cores, textures that hold only the rows of their bands, and a scene prepared
// while it loads whose first frame rasterises nothing.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "RenderFixture.h"
#include "core/ThreadCount.h"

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

TEST_F(RenderTest, PicturesAheadAreTakenByTheStepThatNeedsThemAsItWouldHaveDrawnThem) {
  frame();
  // The same picture under two sizes in world units, so each is a sprite of its own: one
  // started ahead and taken by the step, one drawn by the step alone.
  auto ahead = Sprite::load("bands.svg", Vec2{4, 2});
  auto inStep = Sprite::load("bands.svg", Vec2{2, 1});
  const Sprite::RasterRequest early[] = {{ahead.get(), 900, 450, false, false}, {ahead.get(), 900, 450, true, false}};
  long before = Sprite::rasterised();
  auto work = Sprite::startRasters(*graphics, early);
  const Sprite::RasterRequest step[] = {
      {ahead.get(), 900, 450, true, false}, {ahead.get(), 900, 450, false, false}, {inStep.get(), 900, 450, false, false}};
  Sprite::prepareRasters(*graphics, step, {}, work.get());
  work.reset();
  // Each picture drawn once: the one started ahead was not drawn again by the step.
  EXPECT_EQ(Sprite::rasterised() - before, 2);
  before = Sprite::rasterised();
  for (bool mirrored : {false, true})
    EXPECT_NE(ahead->raster(*graphics, 900, 450, mirrored, false), nullptr) << mirrored;
  EXPECT_EQ(Sprite::rasterised(), before);  // found made, mirrored version included
  SDL_Surface* a = ahead->rasterSurface(*graphics, 900, 450);
  SDL_Surface* b = inStep->rasterSurface(*graphics, 900, 450);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (int y = 0; y < 450; ++y)
    ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch, 900 * 4), 0)
        << "row " << y;
  const SoftwareFrame* software = graphics->softwareFrame();
  ASSERT_NE(software, nullptr);
  const Sprite::Raster* r = ahead->raster(*graphics, 900, 450, false, false);
  std::vector<Uint32> whole;
  SoftwareFrame::premultiply(*r->surface, software->layout(), whole);
  const Uint32* made = r->textures[0].framePixels(software->layout());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), made));
}

TEST_F(RenderTest, PicturesAheadOfATreeMadeDuringAFrameAreTakenByTheFrame) {
  frame();
  // A tree made as a level's start makes its car: its parts switched on are drawn once, by
  // the cores, and the frame finds them made; a part switched off asks for nothing.
  auto body = Sprite::load("bands.svg", Vec2{90, 45});  // 1620 x 810 pixels, drawn in bands
  auto hidden = Sprite::load("bands.svg", Vec2{3, 1.5f});
  SpriteRenderer* root = addSprite("car", body, {0, 0, 0});
  GameObject* part = activeScene().createObject("part", &root->gameObject());
  part->addComponent<SpriteRenderer>()->sprite = hidden;
  part->setActive(false);
  const long before = Sprite::rasterised();
  const long threads = threadCount();
  renderSystem->startPictures(root->gameObject());
  EXPECT_GT(threadCount(), threads);  // the cores are on it before the frame
  frame();
  EXPECT_EQ(threadCount(), threads);
  EXPECT_EQ(Sprite::rasterised() - before, 1);
  EXPECT_NE(body->raster(*graphics, 1620, 810, false, false), nullptr);
  const long drawn = Sprite::rasterised();
  frame();
  EXPECT_EQ(Sprite::rasterised(), drawn);
}

TEST_F(RenderTest, PicturesAheadDroppedUntakenLeaveNoThreadAndNothingHalfMade) {
  auto sky = Sprite::load("bands.svg");
  const long threads = threadCount();
  // Dropped at once (most bands not drawn yet), and dropped after the cores had time to
  // finish some pictures: neither leaves a thread or a picture behind.
  for (int waitMs : {0, 30}) {
    const Sprite::RasterRequest requests[] = {{sky.get(), 1600, 800, false, false}, {sky.get(), 1200, 600, false, false},
                                              {sky.get(), 60, 30, false, false}};
    auto work = Sprite::startRasters(*graphics, requests);
    EXPECT_GT(threadCount(), threads) << waitMs;  // the cores are on it
    if (waitMs) SDL_Delay(static_cast<Uint32>(waitMs));
    work.reset();
    EXPECT_EQ(threadCount(), threads) << waitMs;
    // Nothing they drew went into the sprite: each size is drawn anew when asked for.
    for (const auto& q : requests) {
      long before = Sprite::rasterised();
      ASSERT_NE(sky->rasterSurface(*graphics, q.width, q.height), nullptr);
      EXPECT_EQ(Sprite::rasterised() - before, 1) << waitMs << " " << q.width;
    }
    Sprite::clearCache();
    sky = Sprite::load("bands.svg");
  }
}

TEST_F(RenderTest, APictureAskedForWholeIsDrawnInOnePieceAsItsOwnerWouldDrawIt) {
  // The ground reads its look's pixels itself, as a raster drawn when first asked for: made
  // ahead by the cores, it must be those bytes, not the bands' (which differ by a shade).
  auto ahead = Sprite::load("bands.svg", Vec2{8, 4});
  auto lazy = Sprite::load("bands.svg", Vec2{4, 2});
  Sprite::RasterRequest whole{ahead.get(), 800, 400};
  whole.whole = true;
  auto work = Sprite::startRasters(*graphics, {&whole, 1});
  Sprite::prepareRasters(*graphics, {&whole, 1}, {}, work.get());
  SDL_Surface* a = ahead->rasterSurface(*graphics, 800, 400);
  SDL_Surface* b = lazy->rasterSurface(*graphics, 800, 400);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  long differing = 0;
  for (int y = 0; y < 400; ++y)
    differing += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch, 800 * 4) != 0;
  EXPECT_EQ(differing, 0);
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
