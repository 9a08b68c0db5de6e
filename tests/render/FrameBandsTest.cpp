// A software frame drawn in bands of rows by several cores must come out the same, byte for
// byte, as drawn on one: pictures, turned pictures, fills, the interface's blended fills and
// what is hidden across the bands' edges (the cover marks kept in the list and made by each
// band hide what marks made at once did), and in a whole frame of the game's renderers with
// trails and a translucent panel over them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/FrameBands.h"
#include "platform/render/FrameDrawList.h"
#include "platform/render/PixelBands.h"
#include "platform/render/SoftwareFrame.h"
#include "platform/render/TrailRenderer.h"

namespace dv {
namespace {

// A picture of stripes and a gradient: opaque, clear and translucent runs, solid and not.
SDL_Surface* busyPicture(int w, int h, int seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      const int band = (x / 20 + y / 7 + seed) % 4;
      p[0] = Uint8(x * 3 + seed), p[1] = Uint8(y * 5), p[2] = Uint8(x ^ y), p[3] = band == 0 ? 0 : band == 1 ? 255 : Uint8(x * 7 + y);
      if (band == 3) p[0] = p[1] = p[2] = 90, p[3] = 255;  // one colour: solid runs
    }
  return s;
}

struct Picture {
  SDL_Surface* surface;
  PixelBands bands;
  std::vector<Uint32> pixels;
  Picture(int w, int h, int seed, SoftwareFrame::Layout layout) : surface(busyPicture(w, h, seed)) {
    bands.analyse(*surface, 8, PixelBands::SolidRuns::Kept);
    SoftwareFrame::premultiply(*surface, layout, pixels);
  }
  ~Picture() { SDL_FreeSurface(surface); }
};

// Where two frames' bytes first differ, or -1.
long firstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// The same list drawn into a fresh frame in some bands, after marks made on the whole frame
// at once; the frame's bytes.
std::vector<Uint8> drawn(const FrameDrawList& list, Uint32 format, int w, int h, WorkerPool* pool, int bands,
                         const std::function<void(SoftwareFrame&)>& marksAtOnce = {}) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
  SoftwareFrame frame;
  EXPECT_TRUE(frame.attach(s));
  if (marksAtOnce) marksAtOnce(frame);
  FrameBands(pool, bands).draw(frame, list);
  std::vector<Uint8> bytes(static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
  SDL_FreeSurface(s);
  return bytes;
}

constexpr int kW = 203, kH = 97;

// A busy list: pictures mirrored, tinted and across the frame's and the bands' edges,
// turned pictures, a trail, fills and the interface's blended fills, in a frame layout.
struct BusyList {
  Picture wide, small;
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  std::vector<SDL_Vertex> trail;
  std::vector<int> trailIndices;

  explicit BusyList(SoftwareFrame::Layout layout) : wide(180, 60, 0, layout), small(37, 23, 1, layout) {
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    // A trail over the white picture: tilted pieces fading, and a level one (an upright
    // rectangle), both across many bands.
    const float xs[5] = {-4.5f, 30.2f, 80.7f, 120.0f, 190.3f}, ys[5] = {90.4f, 60.5f, 20.0f, 20.0f, -6.2f};
    for (int i = 0; i < 5; ++i) {
      const SDL_Color k{255, Uint8(230 - 40 * i), 60, Uint8(255 - 50 * i)};
      trail.push_back({{xs[i], ys[i] - 9.5f}, k, {0, 0}});
      trail.push_back({{xs[i], ys[i] + 9.5f}, k, {0, 1}});
      if (i > 0)
        for (int d : {0, 1, 2, 1, 3, 2}) trailIndices.push_back(2 * (i - 1) + d);
    }
    trail[4].color = trail[5].color = trail[6].color = trail[7].color;  // the level piece is of one colour
  }
  ~BusyList() { SDL_FreeSurface(white); }

  void record(FrameDrawList& list) const {
    int depth = 0;
    list.fill(SDL_Rect{0, 0, kW, kH}, SDL_Color{10, 20, 30, 255}, depth++);
    list.picture(wide.pixels.data(), false, wide.bands, -20, -11, false, false, SDL_Rect{0, 0, 180, 60},
                 SDL_Color{255, 255, 255, 255}, depth++);
    list.picture(wide.pixels.data(), false, wide.bands, 40, 45, true, true, SDL_Rect{5, 3, 170, 55},
                 SDL_Color{200, 255, 90, 180}, depth++);
    for (int i = 0; i < 6; ++i)
      list.picture(small.pixels.data(), false, small.bands, 13 * i - 5, 15 * i - 4, i % 2 == 1, i % 3 == 0,
                   SDL_Rect{0, 0, 37, 23}, SDL_Color{255, Uint8(255 - 30 * i), 255, Uint8(255 - 20 * i)}, depth++);
    // Turned pictures whose rows cross band edges, one clipped.
    for (int i = 0; i < 4; ++i) {
      const float a = 0.4f + 0.9f * static_cast<float>(i), cx = 50.0f + 40.0f * static_cast<float>(i), cy = 48.5f;
      const float c = std::cos(a) * 30, s = std::sin(a) * 30;
      const SDL_Color tint{255, 255, 255, Uint8(i == 2 ? 140 : 255)};
      const SDL_Vertex v[4] = {{{cx - c + s, cy - s - c}, tint, {0, 0}}, {{cx + c + s, cy + s - c}, tint, {1, 0}},
                               {{cx + c - s, cy + s + c}, tint, {1, 1}}, {{cx - c - s, cy - s + c}, tint, {0, 1}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      list.triangles(small.pixels.data(), 37, 23, v, idx, i == 3 ? SDL_Rect{150, 30, 40, 25} : SDL_Rect{0, 0, kW, kH},
                     depth++);
    }
    list.geometry(white, trail, trailIndices);
    list.fill(SDL_Rect{70, 20, 60, 50}, SDL_Color{250, 0, 0, 255}, depth++);
    list.fill(SDL_Rect{-10, 90, 300, 30}, SDL_Color{0, 250, 0, 255}, 1);  // hidden where a deeper draw covers
    // The interface's fills over all of it: translucent, opaque and clear, some a few pixels
    // wide (a row's last pixels), across band edges.
    list.blendFill(SDL_Rect{3, 5, 150, 41}, SDL_Color{250, 200, 10, 128}, SoftwareFrame::kTop);
    list.blendFill(SDL_Rect{100, 30, 3, 60}, SDL_Color{20, 40, 255, 255}, SoftwareFrame::kTop);
    list.blendFill(SDL_Rect{0, 60, kW, 9}, SDL_Color{0, 0, 0, 1}, SoftwareFrame::kTop);
    list.blendFill(SDL_Rect{40, 0, 7, kH}, SDL_Color{90, 255, 90, 0}, SoftwareFrame::kTop);
    list.blendFill(SDL_Rect{12, 12, 61, 70}, SDL_Color{255, 255, 255, 242}, 3);  // partly hidden
  }
};

// Parts hidden by deeper draws, across band edges, each at its own depth.
const SDL_Rect kCovers[] = {{0, 10, 120, 40}, {60, 33, 143, 30}, {0, 85, kW, 12}};
constexpr int kFirstCoverDepth = 5;
// The wide picture, mirrored both ways, hides what its opaque runs paint at this depth.
constexpr int kPictureCoverDepth = 11;
constexpr int kPictureX = 30, kPictureY = 25;

void coverAtOnce(SoftwareFrame& frame, const BusyList& busy) {
  for (size_t i = 0; i < std::size(kCovers); ++i) {
    const SDL_Rect& c = kCovers[i];
    frame.cover(c.x, c.y, c.x + c.w, c.y + c.h, kFirstCoverDepth + static_cast<int>(i));
  }
  frame.setDepth(kPictureCoverDepth);
  frame.coverPicture(busy.wide.bands, kPictureX, kPictureY, true, true);
  frame.setDepth(SoftwareFrame::kTop);
}

void recordCovers(FrameDrawList& list, const BusyList& busy) {
  for (size_t i = 0; i < std::size(kCovers); ++i) list.cover(kCovers[i], kFirstCoverDepth + static_cast<int>(i));
  list.coverPicture(busy.wide.bands, kPictureX, kPictureY, true, true, kPictureCoverDepth);
}

TEST(FrameBands, AListDrawnInBandsEqualsItDrawnWhole) {
  WorkerPool pool(3);
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_XRGB8888)}) {
    const BusyList busy(SoftwareFrame::layoutOf(format));
    // The cover marks kept in the list ahead of the draws, each band making its own rows'.
    FrameDrawList list;
    recordCovers(list, busy);
    busy.record(list);
    const std::vector<Uint8> whole = drawn(list, format, kW, kH, nullptr, 1);
    for (int bands : {2, 3, 7, 8, 16, kH}) {
      EXPECT_EQ(firstDifference(drawn(list, format, kW, kH, &pool, bands), whole), -1)
          << bands << " bands, " << SDL_GetPixelFormatName(format);
      EXPECT_EQ(firstDifference(drawn(list, format, kW, kH, nullptr, bands), whole), -1)
          << bands << " bands on one thread";
    }
  }
}

// Bands cut unevenly, by what their rows cost, draw the frame as one core does: a band a
// block high across the pictures' edges, and the bands learnt from the frames drawn before.
TEST(FrameBands, BandsCutByCostDrawTheSameFrame) {
  WorkerPool pool(3);
  const Uint32 format = SDL_PIXELFORMAT_RGBA32;
  const BusyList busy(SoftwareFrame::layoutOf(format));
  FrameDrawList list;
  recordCovers(list, busy);
  busy.record(list);
  const std::vector<Uint8> whole = drawn(list, format, kW, kH, nullptr, 1);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
  FrameBands bands(&pool, 4);
  const float costs[][13] = {
      {0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0},      // one costly block: a band of it alone
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 40},     // the short last block costliest
      {30, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const auto& cost : costs) {
    bands.expectBlockCosts(kH, cost);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
    SoftwareFrame frame;
    ASSERT_TRUE(frame.attach(s));
    bands.draw(frame, list);
    const std::span<const int> cuts = bands.lastCuts();
    ASSERT_EQ(cuts.size(), 5u);
    EXPECT_NE(cuts[1], kH / 4) << "cut by the costs, not into equal rows";
    std::vector<Uint8> bytes(static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
    EXPECT_EQ(firstDifference(bytes, whole), -1) << "cuts " << cuts[1] << " " << cuts[2] << " " << cuts[3];
  }
  // Then as learnt from its own frames, a few times over.
  for (int f = 0; f < 4; ++f) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 60, 90, 255));
    SoftwareFrame frame;
    ASSERT_TRUE(frame.attach(s));
    bands.draw(frame, list);
    std::vector<Uint8> bytes(static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
    EXPECT_EQ(firstDifference(bytes, whole), -1) << "learnt frame " << f;
  }
  SDL_FreeSurface(s);
}

// The cuts: whole blocks, at least one a band, each band's cost near its share.
TEST(FrameBands, CutsShareTheCostOut) {
  struct Case {
    const char* what;
    std::vector<float> cost;
    int rows, bands;
    std::vector<int> cuts;
  };
  const Case cases[] = {
      {"nothing learnt: equal rows", std::vector<float>(12, 0.0f), 96, 4, {0, 24, 48, 72, 96}},
      {"even cost: equal blocks", std::vector<float>(12, 2.0f), 96, 4, {0, 24, 48, 72, 96}},
      {"one costly block has a band to itself", {0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0}, 96, 3, {0, 40, 48, 96}},
      {"costly rows below: short bands there", {1, 1, 1, 1, 1, 1, 1, 1, 5, 5, 5, 5}, 96, 4, {0, 56, 72, 88, 96}},
      {"fewer blocks than bands: equal rows", {5, 1, 1}, 20, 4, {0, 5, 10, 15, 20}},
      {"a short last block", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12}, 97, 2, {0, 96, 97}},
  };
  for (const Case& c : cases) {
    std::vector<int> cuts(static_cast<size_t>(c.bands) + 1);
    FrameBands::balance(c.cost, c.rows, cuts);
    EXPECT_EQ(cuts, c.cuts) << c.what;
  }
  // Any costs: increasing cuts at block edges, and no band more than a block over its share.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int blocks = 16 + static_cast<int>(random() % 120), n = 2 + static_cast<int>(random() % 15);
    const int rows = blocks * FrameBands::kBlockRows - static_cast<int>(random() % FrameBands::kBlockRows);
    std::vector<float> cost(static_cast<size_t>(blocks));
    float total = 0, most = 0;
    for (float& k : cost) {
      k = random() % 4 == 0 ? static_cast<float>(random() % 1000) : static_cast<float>(random() % 10);
      total += k;
      most = std::max(most, k);
    }
    std::vector<int> cuts(static_cast<size_t>(n) + 1);
    FrameBands::balance(cost, rows, cuts);
    ASSERT_EQ(cuts.front(), 0);
    ASSERT_EQ(cuts.back(), rows);
    for (int i = 0; i < n; ++i) {
      ASSERT_LT(cuts[static_cast<size_t>(i)], cuts[static_cast<size_t>(i) + 1]) << "round " << round;
      if (i > 0) {
        ASSERT_EQ(cuts[static_cast<size_t>(i)] % FrameBands::kBlockRows, 0);
      }
      float band = 0;
      for (int b = cuts[static_cast<size_t>(i)] / FrameBands::kBlockRows;
           b * FrameBands::kBlockRows < cuts[static_cast<size_t>(i) + 1]; ++b)
        band += cost[static_cast<size_t>(b)];
      EXPECT_LE(band, total / static_cast<float>(n) + 2 * most + 1e-3f) << "round " << round << " band " << i;
    }
  }
}

TEST(FrameBands, CoverMarksKeptInTheListHideWhatMarksMadeAtOnceHid) {
  WorkerPool pool(3);
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_XRGB8888)}) {
    const BusyList busy(SoftwareFrame::layoutOf(format));
    FrameDrawList draws;
    busy.record(draws);
    const std::vector<Uint8> atOnce =
        drawn(draws, format, kW, kH, nullptr, 1, [&](SoftwareFrame& f) { coverAtOnce(f, busy); });
    // The marks leave out something: draws the covers do not hide paint different pixels.
    EXPECT_NE(firstDifference(drawn(draws, format, kW, kH, nullptr, 1), atOnce), -1);
    FrameDrawList kept;
    recordCovers(kept, busy);
    busy.record(kept);
    for (int bands : {1, 3, 8, kH}) {
      EXPECT_EQ(firstDifference(drawn(kept, format, kW, kH, &pool, bands), atOnce), -1)
          << bands << " bands, " << SDL_GetPixelFormatName(format);
    }
    // Marks kept after some draws hide only from the draws kept after them, as marks made
    // between two drawings of the list do.
    FrameDrawList late, early;
    early.fill(SDL_Rect{0, 0, kW, kH}, SDL_Color{200, 10, 10, 255}, 0);
    late.fill(SDL_Rect{0, 0, kW, kH}, SDL_Color{200, 10, 10, 255}, 0);
    recordCovers(late, busy);
    late.fill(SDL_Rect{0, 0, kW, kH}, SDL_Color{10, 200, 10, 255}, 1);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SoftwareFrame frame;
    ASSERT_TRUE(frame.attach(s));
    FrameBands(nullptr, 1).draw(frame, early);
    coverAtOnce(frame, busy);
    FrameDrawList second;
    second.fill(SDL_Rect{0, 0, kW, kH}, SDL_Color{10, 200, 10, 255}, 1);
    FrameBands(nullptr, 1).draw(frame, second);
    const std::vector<Uint8> between(static_cast<const Uint8*>(s->pixels),
                                     static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
    SDL_FreeSurface(s);
    EXPECT_EQ(firstDifference(drawn(late, format, kW, kH, &pool, 7), between), -1) << SDL_GetPixelFormatName(format);
  }
}

// A busy frame of the game's renderers, drawn by Graphics on one thread and on several.
class FrameBandsScene : public test::RenderTest {
 protected:
  std::vector<Uint8> frameBytes() {
    SDL_Surface* s = graphics->frameSurface();
    return {static_cast<const Uint8*>(s->pixels), static_cast<const Uint8*>(s->pixels) + s->pitch * s->h};
  }
};

TEST_F(FrameBandsScene, AFrameDrawnOnSeveralCoresEqualsItDrawnOnOne) {
  auto target = Sprite::load("target.svg", 30.0f);
  auto skyline = Sprite::load("skyline.svg", 40.0f);
  ASSERT_TRUE(target->valid());
  ASSERT_TRUE(skyline->valid());
  addSprite("skyline", skyline, {-1, 0.5f, 5});
  // Turned and tinted sprites across many rows, so across every band's edge.
  for (int i = 0; i < 8; ++i) {
    SpriteRenderer* r = addSprite("target", target, {-7.0f + 2.0f * static_cast<float>(i), -3.0f + 0.9f * static_cast<float>(i), 0});
    r->transform().setRotation(17.0f * static_cast<float>(i));
    r->color = Color{1, 1.0f - 0.1f * static_cast<float>(i), 1, i % 3 == 0 ? 0.6f : 1.0f};
    r->flipX = i % 2 == 1;
    r->sortingOrder = i;
  }
  // A trail between the sprites in the draw order, drawn in its place.
  GameObject* tracer = activeScene().createObject("tracer");
  auto* trail = tracer->addComponent<TrailRenderer>();
  trail->time = 10;
  trail->startWidth = 0.5f;
  trail->endWidth = 0.1f;
  trail->startColor = Color{1, 0.9f, 0.2f, 1};
  trail->endColor = Color{1, 0.2f, 0.2f, 0.3f};
  trail->sortingOrder = 3;
  for (int i = 0; i <= 10; ++i) {
    tracer->transform().setPosition({-6.0f + 1.2f * static_cast<float>(i), -4.0f + 0.8f * static_cast<float>(i), 0});
    frame();
  }
  // A translucent panel over the world, blended after the frame's draws.
  renderSystem->addOverlay(0, [](Graphics& g) { g.fillRect(SDL_FRect{0, 0, 80, 40}, Color{1, 0, 1, 0.5f}); });
  graphics->drawFramesOn(0);
  ASSERT_EQ(graphics->frameBands(), 1);
  renderSystem->render();
  const std::vector<Uint8> one = frameBytes();
  // The trail is drawn in its place among the frame's own draws: after the clear and the
  // skyline, so its yellow shows near its head.
  const test::Pixel head = atWorld({5.4f, 3.6f});
  EXPECT_GT(head.r, 200) << head;
  EXPECT_LT(head.b, 120) << head;
  const test::Pixel panel = at(5, 5);
  EXPECT_GT(panel.r, 100) << panel;
  EXPECT_GT(panel.b, 100) << panel;
  for (int threads : {1, 3}) {
    graphics->drawFramesOn(threads);
    EXPECT_GT(graphics->frameBands(), 1);
    renderSystem->render();
    EXPECT_EQ(firstDifference(frameBytes(), one), -1) << threads << " threads";
  }
}

// The interface's panels and frames: kept in the frame's list, and blended to the byte as
// SDL's software renderer fills them (its corners and sizes truncated, at least a pixel,
// clipped to its clip rectangle).
TEST_F(FrameBandsScene, PanelsAreFilledAsSdlsSoftwareRendererFillsThem) {
  struct Fill {
    SDL_FRect r;
    Color c;
    bool clipped;
  };
  const Fill fills[] = {
      {{10.6f, 7.2f, 120.9f, 60.5f}, {1, 0.8f, 0.1f, 0.5f}, false},    // fractions truncated
      {{-15.7f, -3.4f, 60.2f, 40.9f}, {0.1f, 0.3f, 1, 0.95f}, false},  // over the frame's corner
      {{200.3f, 90.9f, 0.4f, 0.2f}, {1, 1, 1, 0.7f}, false},           // under a pixel: one pixel
      {{30, 20, 3, 150}, {0.2f, 1, 0.4f, 1}, false},                   // opaque, three wide
      {{0, 100, kW, 50}, {0, 0, 0, 1.0f / 255}, false},
      {{250, 10, 90, 190}, {0.5f, 0.5f, 0.9f, 0}, false},              // clear
      {{5, 5, 300, 170}, {0.9f, 0.1f, 0.6f, 0.3f}, true},              // under a clip
      {{100.5f, 60.5f, 120, 80}, {1, 0.5f, 0.25f, 0.6f}, false},
  };
  const SDL_Rect clip{40, 30, 101, 77};
  const Color background{0.2f, 0.4f, 0.6f, 1};

  graphics->beginFrame();
  graphics->clear(background);
  const SDL_Surface* target = graphics->softwareFrame()->surface();
  const std::vector<Uint8> before(static_cast<const Uint8*>(target->pixels),
                                  static_cast<const Uint8*>(target->pixels) + target->pitch * target->h);
  for (const Fill& f : fills) {
    SDL_RenderSetClipRect(graphics->sdl(), f.clipped ? &clip : nullptr);
    graphics->fillRect(f.r, f.c);
  }
  SDL_RenderSetClipRect(graphics->sdl(), nullptr);
  // Kept in the list with the clear: nothing is drawn yet.
  EXPECT_EQ(firstDifference(std::vector<Uint8>(static_cast<const Uint8*>(target->pixels),
                                               static_cast<const Uint8*>(target->pixels) + target->pitch * target->h),
                            before),
            -1);
  graphics->present();
  const std::vector<Uint8> ours = frameBytes();

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Color k = toSdlColor(background);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, k.r, k.g, k.b, k.a));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(sdl, nullptr);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  for (const Fill& f : fills) {
    SDL_RenderSetClipRect(sdl, f.clipped ? &clip : nullptr);
    const SDL_Color c = toSdlColor(f.c);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl, &f.r);
  }
  SDL_RenderFlush(sdl);
  const std::vector<Uint8> theirs(static_cast<const Uint8*>(s->pixels),
                                  static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(s);
  const long diff = firstDifference(ours, theirs);
  EXPECT_EQ(diff, -1) << "pixel " << (diff / 4) % kW << ", " << diff / 4 / kW;
}

}  // namespace
}  // namespace dv
