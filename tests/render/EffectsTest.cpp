// Camera mapping, particle pools, trails, SVG sizes and the ground.
#include <cmath>
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace dv::test {

TEST_F(RenderTest, ScreenCornersMapToTheViewCorners) {
  camera->gameObject().transform().setPosition({3, 2, -10});
  float halfW = 5.0f * kW / kH;
  Vec3 bl = camera->screenToWorldPoint({0, 0, 0});
  Vec3 tr = camera->screenToWorldPoint({static_cast<float>(kW), static_cast<float>(kH), 10});
  EXPECT_NEAR(bl.x, 3 - halfW, 1e-4);
  EXPECT_NEAR(bl.y, -3, 1e-4);
  EXPECT_NEAR(tr.x, 3 + halfW, 1e-4);
  EXPECT_NEAR(tr.y, 7, 1e-4);
  EXPECT_NEAR(tr.z, 0, 1e-4);  // 10 in front of a camera at z -10
  Vec3 s = camera->worldToScreenPoint({3, 7, 0});
  EXPECT_NEAR(s.x, kW / 2.0f, 1e-3);
  EXPECT_NEAR(s.y, kH, 1e-3);
  Rect v = camera->viewRect();
  EXPECT_NEAR(v.w, 2 * halfW, 1e-4);
  EXPECT_NEAR(v.h, 10, 1e-4);
}

class ParticleTest : public RenderTest {
 protected:
  ParticleSystem* makeSystem(bool playOnAwake = true) {
    GameObject* o = activeScene().createObject("ps");
    o->setActive(false);  // set up before it wakes, as a template would be
    auto* ps = o->addComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    o->setActive(true);
    return ps;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) frame();
  }
};

TEST_F(ParticleTest, RateCapStopAndLifetime) {
  // Configured in awake order: the pool is sized when it starts playing.
  GameObject* o = activeScene().createObject("ps");
  o->setActive(false);
  auto* ps = o->addComponent<ParticleSystem>();
  ps->rateOverTime = 30;
  ps->startLifetime = 0.5f;
  o->setActive(true);
  run(60);  // one second: lives of half a second, so about 15 alive
  EXPECT_GE(ps->particleCount(), 13);
  EXPECT_LE(ps->particleCount(), 16);
  ps->rateOverTime = 0;  // the car sets this every frame
  run(40);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());

  ps->maxParticles = 50;
  ps->rateOverTime = 5000;
  run(10);
  EXPECT_EQ(ps->particleCount(), 50);
  ps->stop();
  run(40);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, TimeScaleZeroFreezesTheSystem) {
  auto* ps = makeSystem();
  ps->rateOverTime = 50;
  run(30);
  int n = ps->particleCount();
  ASSERT_GT(n, 0);
  Time::setTimeScale(0);
  Rect before = ps->bounds();
  run(30);
  EXPECT_EQ(ps->particleCount(), n);
  EXPECT_EQ(ps->bounds().x, before.x);
  Time::setTimeScale(1);
}

TEST_F(ParticleTest, SimulateAheadThenLoopAndPlay) {
  auto* ps = makeSystem(false);
  ps->rateOverTime = 20;
  ps->startLifetime = 3;
  ps->duration = 0.5f;
  ps->loop = false;
  ps->bursts = {{0, 7}};
  ps->simulate(1.0f);  // a one-shot half-second cycle: 10 emitted + the burst of 7
  EXPECT_GE(ps->particleCount(), 16);  // the rate's fractions may leave one for later
  EXPECT_LE(ps->particleCount(), 17);
  EXPECT_FALSE(ps->isPlaying());  // simulated, not started
  ps->loop = true;
  ps->play();
  run(45);  // the finished cycle starts over, looping: bursts at 0 and 0.5 s, 15 from the rate
  EXPECT_GE(ps->particleCount(), 17 + 29 - 2);
  EXPECT_LE(ps->particleCount(), 17 + 29 + 1);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, ShapeRotationSteersTheEmission) {
  struct Case { float y; float minVx, maxVx; };
  const Case cases[] = {{-50, -1e9f, -0.5f}, {50, 0.5f, 1e9f}, {0, -0.3f, 0.3f}};
  for (const Case& c : cases) {
    auto* ps = makeSystem(false);
    ps->spreadAngle = 10;
    ps->startSpeed = 10;
    ps->startLifetime = 5;
    ps->shapeRotation = {0, c.y, 0};
    ps->emit(40);
    ps->simulate(0.1f);  // rate 10: one more
    Rect b = ps->bounds();
    Vec2 centre{b.x + b.w / 2, b.y + b.h / 2};
    EXPECT_GT(centre.y, 0.3f) << c.y;  // always upwards
    EXPECT_GT(centre.x, c.minVx) << c.y;
    EXPECT_LT(centre.x, c.maxVx) << c.y;
    ps->gameObject().setActive(false);
  }
}

TEST_F(ParticleTest, DrawnParticlesShowAndAreVisibleToTheCamera) {
  auto* ps = makeSystem(false);
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->startColor = Color{1, 0, 0, 1};
  ps->endColor = Color{1, 0, 0, 1};
  ps->emit(20);
  frame();
  EXPECT_TRUE(ps->isVisible());
  Pixel centre = atWorld({0, 0});
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  ps->gameObject().transform().setPosition({0, 0, 0});
  ps->clear();
  ps->gameObject().transform().setPosition({40, 0, 0});
  EXPECT_FALSE(ps->isVisible());
}

TEST_F(RenderTest, TrailKeepsFastMotionAndBreaksOnTeleport) {
  GameObject* o = activeScene().createObject("tracer");
  auto* trail = o->addComponent<TrailRenderer>();
  trail->time = 10;
  trail->minVertexDistance = 0.1f;
  for (double dt : {1.0 / 60, 1.0 / 20}) {  // 230 units/s moves 3.8 or 11.5 units a frame
    trail->clear();
    Vec3 p{-100, 0, 0};
    o->transform().setPosition(p);
    engine->frame(dt);
    for (int i = 0; i < 6; ++i) {
      p.x += 230 * static_cast<float>(dt);
      o->transform().setPosition(p);
      engine->frame(dt);
    }
    EXPECT_EQ(trail->pointCount(), 7) << dt;
  }
  o->transform().setPosition({0, 0, 0});  // back at a muzzle far behind
  frame();
  EXPECT_EQ(trail->pointCount(), 1);
  EXPECT_EQ(trail->point(0), (Vec2{0, 0}));
  // Points age out after `time` seconds of game time.
  trail->time = 0.1f;
  for (int i = 0; i < 12; ++i) {
    o->transform().setPosition({i * 0.5f, 0, 0});
    frame();
  }
  EXPECT_LE(trail->pointCount(), 7);
  EXPECT_GE(trail->bounds().x, 5 * 0.5f - 0.1f);
}

TEST_F(RenderTest, TrailIsDrawnAlongItsPath) {
  GameObject* o = activeScene().createObject("tracer");
  auto* trail = o->addComponent<TrailRenderer>();
  trail->time = 10;
  trail->startWidth = trail->endWidth = 0.6f;
  trail->startColor = trail->endColor = Color{0, 1, 0, 1};
  for (int i = 0; i <= 8; ++i) {
    o->transform().setPosition({-4.0f + i, 1, 0});
    frame();
  }
  EXPECT_EQ(atWorld({0, 1}), kGreen);
  EXPECT_EQ(atWorld({-3.5f, 1}), kGreen);
  EXPECT_EQ(atWorld({0, 2}), kBackground);
  EXPECT_EQ(atWorld({-5, 1}), kBackground);
  // Making room in the draw queue for busy frames of trails (at each load) draws nothing.
  SDL_Surface* s = graphics->frameSurface();
  std::vector<Uint8> before(static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
  graphics->prepareDrawQueue();
  EXPECT_EQ(std::memcmp(before.data(), s->pixels, before.size()), 0);
}

TEST_F(RenderTest, SvgRasterisesRightAtTwoSizes) {
  auto target = Sprite::load("target.svg");  // blue square, yellow disc in the middle
  ASSERT_TRUE(target->valid());
  EXPECT_FLOAT_EQ(target->size().x, 0.64f);
  auto* r = addSprite("t", target, {0, 0, 0});
  auto near = [](Pixel a, Pixel b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
  };
  for (float scale : {2.0f, 12.0f}) {  // about 23 px and 138 px on screen
    r->transform().setLocalScale({scale, scale, 1});
    frame();
    EXPECT_PRED2(near, atWorld({0, 0}), kYellow) << scale;
    EXPECT_PRED2(near, atWorld({0.22f * scale, 0.22f * scale}), kBlue) << scale;
  }
  SDL_Texture* small = target->texture(*graphics, 13, 13);
  SDL_Texture* big = target->texture(*graphics, 138, 138);
  EXPECT_NE(small, big);
  EXPECT_EQ(small, target->texture(*graphics, 14, 14));  // same size step, no new raster
  int w = 0, h = 0;
  SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, Sprite::bucketWidth(138));
  EXPECT_GE(w, 138);
  EXPECT_LT(w, 138 * 1.25 + 1);
}

TEST_F(RenderTest, MissingOrBrokenFilesDrawMagenta) {
  for (const char* path : {"broken.svg", "nothere.svg", "nothere.png"}) {
    auto s = Sprite::load(path, Vec2{2, 2});
    EXPECT_FALSE(s->valid()) << path;
    EXPECT_FLOAT_EQ(s->size().x, 2.0f);
    auto* r = addSprite(path, s, {0, 0, 0});
    frame();
    EXPECT_EQ(atWorld({0.5f, 0.5f}), (Pixel{255, 0, 255})) << path;
    r->gameObject().setActive(false);
  }
}

TEST_F(RenderTest, TerrainFillsBelowTheSurfaceWithoutGaps) {
  GameObject* o = activeScene().createObject("ground");
  auto* ground = o->addComponent<TerrainRenderer>();
  ground->bottomY = -30;
  ground->fillSprite = Sprite::load("square.svg");
  ground->fillTileSize = {1.5f, 1.5f};
  // Hills steeper and flatter than the tiles, crossing rows and columns.
  ground->setSurface({{-30, -2}, {-6, -2}, {-3, 2.3f}, {-1, 1.7f}, {2.5f, -3.1f}, {7, 0.4f}, {30, 0.4f}});
  frame();
  ASSERT_GT(ground->lastVertexCount(), 0);
  auto wrongPixels = [&] {
    Rect view = camera->viewRect();
    int wrong = 0;
    for (float x = view.x + 0.5f; x <= view.x + view.w - 0.5f; x += 0.13f) {
      float top = ground->heightAt(x);
      for (float y = -4.9f; y <= 4.9f; y += 0.13f) {
        if (std::fabs(y - top) < 0.12f) continue;  // the edge pixels themselves blend
        Pixel want = y < top ? kRed : kBackground;
        if (atWorld({x, y}) != want) ++wrong;
      }
    }
    return wrong;
  };
  EXPECT_EQ(wrongPixels(), 0);
  // A still camera copies the pieces drawn before; a moved one (by a fraction of a pixel
  // too) draws only the pieces new to the view, and they meet the old ones without seams.
  frame();
  EXPECT_EQ(ground->lastPiecesDrawn(), 0);
  EXPECT_EQ(wrongPixels(), 0);
  camera->transform().setPosition({9.37f, 0, -10});
  frame();
  EXPECT_GT(ground->lastPiecesDrawn(), 0);
  EXPECT_EQ(wrongPixels(), 0);
  EXPECT_TRUE(ground->isVisible());
}

TEST_F(RenderTest, GroundAheadPiecesAreReadyBeforeTheViewReachesThemToTheByte) {
  // The same hills seen by a camera driving over them: drawn by the frames on the main thread
  // alone, then with the pieces around the view drawn ahead by the worker threads.
  auto drive = [&](int threads, int& drawnByFrames, int& drawnAhead) {
    graphics->drawFramesOn(threads);
    GameObject* o = activeScene().createObject("ground");
    auto* ground = o->addComponent<TerrainRenderer>();
    ground->bottomY = -30;
    ground->fillSprite = Sprite::load("square.svg");
    ground->fillTileSize = {1.5f, 1.5f};
    ground->edgeSprite = Sprite::load("square.svg");
    ground->edgeThickness = 0.5f;
    std::vector<Vec2> hills;
    for (int i = -20; i <= 120; ++i) hills.push_back({i * 1.0f, 2.5f * std::sin(i * 0.21f) - 1});
    ground->setSurface(hills);
    std::vector<std::vector<Uint8>> frames;
    int afterFirst = 0;
    for (int i = 0; i < 90; ++i) {
      // Less than a piece a frame, up and down the hills.
      camera->transform().setPosition({i * 0.9f, 3 * std::sin(i * 0.1f), -10});
      frame();
      if (i == 0) afterFirst = ground->piecesDrawnByFrames();
      SDL_Surface* s = graphics->frameSurface();
      const auto* p = static_cast<const Uint8*>(s->pixels);
      frames.emplace_back(p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    }
    drawnByFrames = ground->piecesDrawnByFrames() - afterFirst;
    drawnAhead = ground->piecesDrawnAhead();
    o->setActive(false);
    camera->transform().setPosition({0, 0, -10});
    return frames;
  };
  int byFramesAlone = 0, aheadAlone = 0, byFrames = 0, ahead = 0;
  const auto alone = drive(0, byFramesAlone, aheadAlone);
  const auto withAhead = drive(3, byFrames, ahead);
  EXPECT_EQ(aheadAlone, 0);
  EXPECT_GT(byFramesAlone, 0);
  EXPECT_GT(ahead, 0);
  // After the first frame no frame drew a piece of its own: each was ready when it came in.
  EXPECT_EQ(byFrames, 0);
  ASSERT_EQ(alone.size(), withAhead.size());
  for (size_t i = 0; i < alone.size(); ++i) ASSERT_TRUE(alone[i] == withAhead[i]) << "frame " << i;
}

TEST_F(RenderTest, TerrainGradientAndEdgeStrip) {
  GameObject* o = activeScene().createObject("ground");
  auto* ground = o->addComponent<TerrainRenderer>();
  ground->bottomY = -5;
  ground->topColor = Color{0, 0, 1, 1};
  ground->bottomColor = Color{0, 0, 1, 1};
  ground->edgeSprite = Sprite::load("square.svg");
  ground->edgeThickness = 1;
  ground->edgeLift = 0.5f;
  ground->setSurface({{-20, 0}, {-2, 0}, {2, 2}, {20, 2}});
  frame();
  EXPECT_EQ(atWorld({-5, -3}), kBlue);      // body
  EXPECT_EQ(atWorld({-5, 0.1f}), kRed);     // strip from 0.5 above to 0.5 below the surface
  EXPECT_EQ(atWorld({-5, -0.3f}), kRed);
  EXPECT_EQ(atWorld({5, 2.2f}), kRed);
  EXPECT_EQ(atWorld({-5, 1.5f}), kBackground);
  EXPECT_EQ(atWorld({5, 1.2f}), kBlue);
}

}  // namespace dv::test

namespace dv::test {

TEST_F(RenderTest, EdgeStripWalksPastTileBoundariesThatRoundBack) {
  // Thin strips over these hills once rounded a repeat boundary onto itself and never ended.
  GameObject* o = activeScene().createObject("ground");
  auto* ground = o->addComponent<TerrainRenderer>();
  ground->edgeSprite = Sprite::load("square.svg");
  ground->edgeThickness = 0.3f;
  ground->setSurface({{-20, -3}, {-4, -3}, {0, -2}, {4, -4}, {20, -3.5f}});
  frame();
  EXPECT_GT(ground->lastVertexCount(), 0);
  EXPECT_EQ(atWorld({-6, -3.05f}), kRed);
}

}  // namespace dv::test
