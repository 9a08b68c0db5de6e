// The frame Graphics draws itself on the processor: its blending must give what straight
// alpha blending gives, in either byte order and for rows of any length; what a later
// opaque draw hides must be left out and nothing else; triangles sharing an edge must not
// blend its pixels twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/render/PixelBands.h"
#include "platform/render/SoftwareFrame.h"

namespace dv {
namespace {

struct Rgba {
  int r, g, b, a;
};

// A surface in a frame format, filled with one colour.
struct Target {
  SDL_Surface* s;
  SoftwareFrame frame;
  Target(int w, int h, Uint32 format, Rgba fill) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(fill.r), Uint8(fill.g), Uint8(fill.b), Uint8(fill.a)));
    frame.attach(s);
  }
  ~Target() { SDL_FreeSurface(s); }
  Rgba at(int x, int y) const {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
};

// An RGBA32 picture of w x h pixels, every pixel the same.
SDL_Surface* picture(int w, int h, Rgba c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* q = p + y * s->pitch + x * 4;
      q[0] = Uint8(c.r), q[1] = Uint8(c.g), q[2] = Uint8(c.b), q[3] = Uint8(c.a);
    }
  return s;
}

// Straight alpha over an opaque background, with a tint multiplying colour and alpha.
Rgba expected(Rgba src, Rgba dst, Rgba tint) {
  double a = src.a / 255.0 * tint.a / 255.0;
  auto ch = [&](int s, int t, int d) { return static_cast<int>(std::lround(s * t / 255.0 * a + d * (1 - a))); };
  return {ch(src.r, tint.r, dst.r), ch(src.g, tint.g, dst.g), ch(src.b, tint.b, dst.b), 255};
}

void expectNear(Rgba got, Rgba want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 2) << what;
  EXPECT_NEAR(got.g, want.g, 2) << what;
  EXPECT_NEAR(got.b, want.b, 2) << what;
  EXPECT_NEAR(got.a, want.a, 2) << what;
}

TEST(SoftwareFrame, BlendsLikeStraightAlphaInBothByteOrdersAndAnyRowLength) {
  struct Case {
    Rgba src, tint;
    bool opaque;
  };
  const Case cases[] = {
      {{200, 40, 90, 255}, {255, 255, 255, 255}, true},   // copied
      {{200, 40, 90, 128}, {255, 255, 255, 255}, false},  // blended
      {{200, 40, 90, 255}, {255, 128, 0, 255}, true},     // an opaque run under a colour tint
      {{200, 40, 90, 200}, {60, 255, 255, 100}, false},   // colour and alpha tint
      {{200, 40, 90, 0}, {255, 255, 255, 255}, false},    // clear: nothing changes
  };
  const Rgba background{10, 120, 240, 255};
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_XRGB8888), Uint32(SDL_PIXELFORMAT_ARGB8888)})
    for (const Case& c : cases)
      for (int width : {1, 3, 4, 7, 33}) {  // the four-pixel steps and the tail
        Target t(40, 2, format, background);
        ASSERT_TRUE(t.frame.attached());
        SDL_Surface* pic = picture(width, 1, c.src);
        PixelBands bands;
        bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
        std::vector<Uint32> pixels;
        SoftwareFrame::premultiply(*pic, t.frame.layout(), pixels);
        t.frame.drawPicture(pixels.data(), false, bands, 2, 1, false, false, SDL_Rect{0, 0, width, 1},
                            SDL_Color{Uint8(c.tint.r), Uint8(c.tint.g), Uint8(c.tint.b), Uint8(c.tint.a)});
        Rgba want = expected(c.src, background, c.tint);
        if (format == SDL_PIXELFORMAT_XRGB8888) want.a = 255;
        for (int x = 2; x < 2 + width; ++x) expectNear(t.at(x, 1), want, SDL_GetPixelFormatName(format));
        expectNear(t.at(1, 1), background, "left of the picture");
        expectNear(t.at(2 + width, 1), background, "right of the picture");
        expectNear(t.at(3, 0), background, "the row above");
        SDL_FreeSurface(pic);
      }
}

TEST(SoftwareFrame, MirroredPicturesReadTheirPixelsBackwards) {
  // Columns 0..9 of increasing red, the last three clear.
  SDL_Surface* pic = picture(10, 2, {0, 0, 0, 255});
  auto* p = static_cast<Uint8*>(pic->pixels);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) {
      p[y * pic->pitch + x * 4] = Uint8(20 * x);
      p[y * pic->pitch + x * 4 + 3] = x >= 7 ? 0 : 255;
    }
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  for (bool blended : {false, true}) {
    Target t(16, 2, SDL_PIXELFORMAT_RGBA32, {0, 0, 255, 255});
    std::vector<Uint32> pixels;
    SoftwareFrame::premultiply(*pic, t.frame.layout(), pixels);
    t.frame.drawPicture(pixels.data(), false, bands, 3, 0, true, false, SDL_Rect{0, 0, 10, 2},
                        SDL_Color{255, 255, 255, Uint8(blended ? 254 : 255)});
    for (int x = 0; x < 10; ++x) {
      int from = 9 - x;  // the picture's column drawn at x
      Rgba got = t.at(3 + x, 1);
      if (from >= 7)
        EXPECT_EQ(got.b, 255) << "clear column " << from;
      else
        EXPECT_NEAR(got.r, 20 * from, 2) << "column " << from;
    }
  }
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, DeeperOpaqueDrawsHideWhatIsDrawnBefore) {
  Target t(64, 4, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
  // The draw at depth 2 hides [8, 40) of row 1; only whole strips of kStrip count.
  t.frame.cover(8, 1, 40, 2, 2);
  SDL_Surface* pic = picture(64, 4, {255, 0, 0, 255});
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  std::vector<Uint32> pixels;
  SoftwareFrame::premultiply(*pic, t.frame.layout(), pixels);
  t.frame.setDepth(1);
  t.frame.drawPicture(pixels.data(), false, bands, 0, 0, false, false, SDL_Rect{0, 0, 64, 4}, SDL_Color{255, 255, 255, 255});
  static_assert(SoftwareFrame::kStrip == 16);
  for (int x = 0; x < 64; ++x) {
    bool hidden = x >= 16 && x < 32;  // the one strip hidden all across
    EXPECT_EQ(t.at(x, 1).r, hidden ? 0 : 255) << x;
    EXPECT_EQ(t.at(x, 0).r, 255) << x;  // other rows are not hidden
  }
  // A draw at the hiding depth or deeper is not left out.
  t.frame.setDepth(2);
  t.frame.drawPicture(pixels.data(), false, bands, 0, 0, false, false, SDL_Rect{0, 0, 64, 4}, SDL_Color{255, 255, 255, 255});
  EXPECT_EQ(t.at(20, 1).r, 255);
  // A new frame hides nothing.
  t.frame.resetCover();
  t.frame.setDepth(0);
  t.frame.fill(0, 0, 64, 4, SDL_Color{0, 255, 0, 255});
  EXPECT_EQ(t.at(20, 1).g, 255);
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, WhatIsHiddenIsLeftOutAcrossTheWholeWidthOfAWideFrame) {
  // 80 strips a row: the marks of hidden strips go past the first 64.
  Target t(1280, 1, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
  t.frame.cover(1000, 0, 1100, 1, 2);  // strips [63, 68): pixels [1008, 1088)
  t.frame.cover(1264, 0, 1280, 1, 2);  // the last strip
  SDL_Surface* pic = picture(1200, 1, {255, 0, 0, 255});
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  std::vector<Uint32> pixels;
  SoftwareFrame::premultiply(*pic, t.frame.layout(), pixels);
  t.frame.setDepth(1);
  t.frame.drawPicture(pixels.data(), false, bands, 80, 0, false, false, SDL_Rect{0, 0, 1200, 1}, SDL_Color{255, 255, 255, 255});
  for (int x = 0; x < 1280; ++x) {
    bool hidden = (x >= 1008 && x < 1088) || x >= 1264;
    EXPECT_EQ(t.at(x, 0).r, x >= 80 && !hidden ? 255 : 0) << x;
  }
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, TrianglesSharingAnEdgeBlendItsPixelsOnce) {
  Target t(48, 48, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
  SDL_Surface* pic = picture(8, 8, {255, 255, 255, 255});
  std::vector<Uint32> pixels;
  SoftwareFrame::premultiply(*pic, t.frame.layout(), pixels);
  // A turned square at half alpha: every pixel inside is half white, the diagonal too.
  const SDL_Color half{255, 255, 255, 128};
  const SDL_Vertex v[4] = {{{24, 3.3f}, half, {0, 0}}, {{44.7f, 24}, half, {1, 0}}, {{24, 44.7f}, half, {1, 1}},
                           {{3.3f, 24}, half, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(t.frame.drawTriangles(pixels.data(), 8, 8, v, idx, SDL_Rect{0, 0, 48, 48}));
  int inside = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      int r = t.at(x, y).r;
      EXPECT_TRUE(r == 0 || std::abs(r - 128) <= 1) << x << "," << y << ": " << r;
      inside += r > 0;
    }
  EXPECT_NEAR(inside, 2 * 20.7 * 20.7, 40);  // the square's area
  // Vertices of different colours are not drawn here (the caller falls back).
  SDL_Vertex mixed[3] = {v[0], v[1], v[2]};
  mixed[1].color.r = 0;
  EXPECT_FALSE(t.frame.drawTriangles(pixels.data(), 8, 8, mixed, {}, SDL_Rect{0, 0, 48, 48}));
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, RowsAreCutIntoRuns) {
  SDL_Surface* pic = picture(60, 1, {0, 0, 0, 0});
  auto* p = static_cast<Uint8*>(pic->pixels);
  auto alpha = [&](int x0, int x1, int a) {
    for (int x = x0; x < x1; ++x) p[x * 4 + 3] = Uint8(a);
  };
  alpha(2, 6, 100);    // mixed
  alpha(10, 13, 255);  // after a short gap, a short opaque stretch: blended with the mixed one
  alpha(13, 14, 100);
  alpha(14, 40, 255);  // long opaque
  alpha(55, 58, 30);   // after a long gap: a run of its own
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  auto runs = bands.runs(0);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].x0, 2);
  EXPECT_EQ(runs[0].x1, 14);
  EXPECT_FALSE(runs[0].opaque);
  EXPECT_EQ(runs[1].x0, 14);
  EXPECT_EQ(runs[1].x1, 40);
  EXPECT_TRUE(runs[1].opaque);
  EXPECT_EQ(runs[2].x0, 55);
  EXPECT_EQ(runs[2].x1, 58);
  EXPECT_FALSE(runs[2].opaque);
  SDL_FreeSurface(pic);
}

// A row of 200 pixels: a gradient, a long opaque stretch of one colour right beside it, a
// short one, a long translucent one, a gap and an opaque gradient: what the sky and the
// silhouettes are made of.
SDL_Surface* stretchesPicture() {
  SDL_Surface* pic = picture(200, 2, {0, 0, 0, 0});
  auto* p = static_cast<Uint8*>(pic->pixels);
  auto set = [&](int x0, int x1, auto colour) {
    for (int y = 0; y < 2; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgba c = colour(x);
        Uint8* q = p + y * pic->pitch + x * 4;
        q[0] = Uint8(c.r), q[1] = Uint8(c.g), q[2] = Uint8(c.b), q[3] = Uint8(c.a);
      }
  };
  set(0, 20, [](int x) { return Rgba{10 * x, 40, 90, 80 + 5 * x}; });
  set(20, 70, [](int) { return Rgba{200, 40, 90, 255}; });
  set(70, 90, [](int) { return Rgba{30, 200, 60, 255}; });  // opaque, but shorter than a solid run
  set(90, 150, [](int) { return Rgba{250, 250, 250, 60}; });
  set(170, 200, [](int x) { return Rgba{x, 255 - x, 7 * x % 256, 255}; });
  return pic;
}

TEST(SoftwareFrame, StretchesOfOneColourBecomeSolidRuns) {
  SDL_Surface* pic = stretchesPicture();
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  struct Want {
    int x0, x1;
    bool opaque, solid;
  };
  const Want want[] = {{0, 20, false, false}, {20, 70, true, true}, {70, 90, true, false}, {90, 150, false, true},
                       {170, 200, true, false}};
  auto runs = bands.runs(1);
  ASSERT_EQ(runs.size(), std::size(want));
  size_t packed = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].x0, want[i].x0) << i;
    EXPECT_EQ(runs[i].x1, want[i].x1) << i;
    EXPECT_EQ(runs[i].opaque, want[i].opaque) << i;
    EXPECT_EQ(runs[i].solid, want[i].solid) << i;
    if (runs[i].solid) {
      Uint8 bytes[4];
      std::memcpy(bytes, &runs[i].value, 4);
      EXPECT_EQ(bytes[0], i == 1 ? 200 : 250) << "the run's colour";
      EXPECT_EQ(bytes[3], i == 1 ? 255 : 60) << "the run's alpha";
    } else {
      packed += static_cast<size_t>(runs[i].x1 - runs[i].x0);
    }
  }
  // Only the pixels of runs that are not solid are packed: 70 of each row's 200.
  EXPECT_EQ(bands.packedPixels(), 2 * packed);
  EXPECT_EQ(packed, 70u);
  // Kept whole, the opaque stretches are one run and every pixel is packed.
  PixelBands whole;
  whole.analyse(*pic, 8, PixelBands::SolidRuns::Kept);
  auto wholeRuns = whole.runs(1);
  ASSERT_EQ(wholeRuns.size(), 4u);
  EXPECT_EQ(wholeRuns[1].x0, 20);
  EXPECT_EQ(wholeRuns[1].x1, 90);
  EXPECT_TRUE(wholeRuns[1].opaque);
  for (const PixelBands::Run& r : wholeRuns) EXPECT_FALSE(r.solid);
  EXPECT_EQ(whole.packedPixels(), 2u * (200 - 20));
  // Opaque runs that touch hide the strips across their joint: [20, 90) hides [32, 80).
  Target t(200, 2, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
  t.frame.setDepth(2);
  t.frame.coverPicture(bands, 0, 0, false, false);
  t.frame.setDepth(1);
  t.frame.fill(0, 0, 200, 2, SDL_Color{0, 0, 255, 255});
  for (int x = 0; x < 200; ++x) {
    bool hidden = (x >= 32 && x < 80) || x >= 176;
    EXPECT_EQ(t.at(x, 0).b, hidden ? 0 : 255) << x;
  }
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, PackedRunPixelsDrawLikeTheWholePicture) {
  SDL_Surface* pic = stretchesPicture();
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  const Rgba background{10, 120, 240, 255};
  const Rgba tints[] = {{255, 255, 255, 255}, {255, 128, 0, 255}, {60, 255, 255, 100}};
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)})
    for (const Rgba& tint : tints)
      for (bool mirrored : {false, true}) {
        Target t(210, 2, format, background);
        std::vector<Uint32> packed(bands.packedPixels());
        const SoftwareFrame::Layout layout = t.frame.layout();
        bands.pack(*pic, packed.data(), [layout](Uint32 px) { return SoftwareFrame::premultiplied(px, layout); });
        t.frame.drawPicture(packed.data(), true, bands, 5, 0, mirrored, false, SDL_Rect{0, 0, 200, 2},
                            SDL_Color{Uint8(tint.r), Uint8(tint.g), Uint8(tint.b), Uint8(tint.a)});
        for (int x = 0; x < 200; ++x) {
          const Uint8* q = static_cast<const Uint8*>(pic->pixels) + pic->pitch + (mirrored ? 199 - x : x) * 4;
          Rgba want = expected({q[0], q[1], q[2], q[3]}, background, tint);
          if (format != SDL_PIXELFORMAT_RGBA32) want.a = 255;
          expectNear(t.at(5 + x, 1), want, mirrored ? "mirrored" : "upright");
        }
        expectNear(t.at(4, 1), background, "left of the picture");
        expectNear(t.at(205, 1), background, "right of the picture");
      }
  SDL_FreeSurface(pic);
}

// A picture of w x h pixels of every kind: a clear stretch, an opaque one longer than a run
// (its colour changing, so it is no solid run), translucent pixels of many alphas and a few
// clear ones among them.
SDL_Surface* patternPicture(int w, int h) {
  SDL_Surface* pic = picture(w, h, {0, 0, 0, 0});
  auto* p = static_cast<Uint8*>(pic->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* q = p + y * pic->pitch + x * 4;
      const int alpha = x < 3 ? 0 : x < 21 ? 255 : (x * 37 + y * 53) % 7 == 0 ? 0 : (x * 29 + y * 71) % 256;
      q[0] = Uint8(x * 7 + y * 13), q[1] = Uint8(200 - x * 3), q[2] = Uint8(y * 31), q[3] = Uint8(alpha);
    }
  return pic;
}

// The frame's pixels, to compare two drawings to the byte.
std::vector<Uint32> pixelsOf(const Target& t) {
  std::vector<Uint32> out;
  for (int y = 0; y < t.s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.s->pixels) + y * t.s->pitch);
    out.insert(out.end(), row, row + t.s->w);
  }
  return out;
}

const SDL_Color kTints[] = {{255, 255, 255, 255}, {255, 128, 0, 255}, {60, 255, 255, 100}, {255, 255, 255, 77}};

TEST(SoftwareFrame, EveryPixelOfARowIsBlendedAlikeWhateverTheLengthOfTheRow) {
  // Each part [a, b) of a row, drawn alone, must give every pixel what drawing it as a part
  // of one pixel gives (the four-pixel steps and the row's last pixels agree), and leave the
  // pixels around it alone.
  SDL_Surface* pic = patternPicture(37, 1);
  PixelBands bands;
  bands.analyse(*pic, 8, PixelBands::SolidRuns::Cut);
  const Rgba background{10, 120, 240, 255};
  for (const SDL_Color& tint : kTints)
    for (bool mirrored : {false, true}) {
      Target single(40, 1, SDL_PIXELFORMAT_ARGB8888, background);
      std::vector<Uint32> pixels;
      SoftwareFrame::premultiply(*pic, single.frame.layout(), pixels);
      for (int x = 0; x < 37; ++x)
        single.frame.drawPicture(pixels.data(), false, bands, 1, 0, mirrored, false, SDL_Rect{x, 0, 1, 1}, tint);
      const std::vector<Uint32> want = pixelsOf(single);
      const Uint32 untouched = pixelsOf(Target(40, 1, SDL_PIXELFORMAT_ARGB8888, background))[0];
      for (int a = 0; a < 37; ++a)
        for (int b = a + 1; b <= std::min(37, a + 11); ++b) {
          Target t(40, 1, SDL_PIXELFORMAT_ARGB8888, background);
          t.frame.drawPicture(pixels.data(), false, bands, 1, 0, mirrored, false, SDL_Rect{a, 0, b - a, 1}, tint);
          const std::vector<Uint32> got = pixelsOf(t);
          for (int x = 0; x < 40; ++x) {
            const bool drawn = x >= 1 + a && x < 1 + b;
            EXPECT_EQ(got[size_t(x)], drawn ? want[size_t(x)] : untouched)
                << "part [" << a << ", " << b << ") pixel " << x << (mirrored ? " mirrored" : "") << " alpha " << int(tint.a);
          }
        }
    }
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, TurnedPicturesMapLikeTheirOneToOneCopy) {
  // A quad on whole pixels maps every pixel centre onto one picture pixel, so it must give
  // to the byte what the 1:1 copy of the same picture (mirrored, or turned a quarter and
  // copied from a turned copy) gives, on the frame or across its border, for any tint.
  constexpr int kW = 37, kH = 9;
  SDL_Surface* pic = patternPicture(kW, kH);
  // The picture turned a quarter clockwise: its pixel (x, y) lands at (kH - 1 - y, x).
  SDL_Surface* turned = picture(kH, kW, {0, 0, 0, 0});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      std::memcpy(static_cast<Uint8*>(turned->pixels) + x * turned->pitch + (kH - 1 - y) * 4,
                  static_cast<const Uint8*>(pic->pixels) + y * pic->pitch + x * 4, 4);
  struct Case {
    const char* what;
    int x, y;
    bool mirrored, quarter;
  };
  const Case cases[] = {
      {"inside", 5, 4, false, false},          {"mirrored", 5, 4, true, false},
      {"across the left edge", -6, 3, false, false}, {"across the right edge", 30, 3, true, false},
      {"across the top edge", 4, -5, false, false},  {"across the bottom edge", 7, 25, false, false},
      {"turned a quarter", 11, 2, false, true},      {"turned, across the corner", -3, -20, false, true},
  };
  const Rgba background{10, 120, 240, 255};
  for (const Case& c : cases)
    for (const SDL_Color& tint : kTints) {
      const SDL_Surface* shown = c.quarter ? turned : pic;
      Target copied(48, 30, SDL_PIXELFORMAT_RGBA32, background), mapped(48, 30, SDL_PIXELFORMAT_RGBA32, background);
      PixelBands bands;
      bands.analyse(*shown, 8, PixelBands::SolidRuns::Cut);
      std::vector<Uint32> shownPixels, picPixels;
      SoftwareFrame::premultiply(*shown, copied.frame.layout(), shownPixels);
      SoftwareFrame::premultiply(*pic, mapped.frame.layout(), picPixels);
      copied.frame.drawPicture(shownPixels.data(), false, bands, c.x, c.y, c.mirrored, false,
                               SDL_Rect{0, 0, shown->w, shown->h}, tint);
      // Corners of the drawn rectangle, clockwise from its top-left, and the picture's point at each.
      const float x0 = float(c.x), y0 = float(c.y), x1 = x0 + float(shown->w), y1 = y0 + float(shown->h);
      const SDL_FPoint at[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      if (c.mirrored)
        for (SDL_FPoint& p : uv) p.x = 1 - p.x;
      if (c.quarter) {
        const SDL_FPoint quarter[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        std::copy(std::begin(quarter), std::end(quarter), uv);
      }
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = {at[i], tint, uv[i]};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      ASSERT_TRUE(mapped.frame.drawTriangles(picPixels.data(), kW, kH, v, idx, SDL_Rect{0, 0, 48, 30}));
      const std::vector<Uint32> want = pixelsOf(copied), got = pixelsOf(mapped);
      for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << c.what << ", alpha " << int(tint.a) << ": pixel " << i % 48 << "," << i / 48;
    }
  SDL_FreeSurface(turned);
  SDL_FreeSurface(pic);
}

TEST(SoftwareFrame, AStripIsLeftOutExactlyWhenADeeperDrawHidesItAllAcross) {
  // Covers of many lengths and places (short ones, ones of eight strips and more that end
  // off the eights, one reaching the frame's narrower last strip) against draws starting
  // and ending anywhere, checked pixel by pixel against the rule itself.
  constexpr int kWidth = 1000;  // 63 strips, the last one 8 pixels wide
  struct Cover {
    int x0, x1, depth;
  };
  const Cover covers[] = {{5, 40, 3}, {96, 260, 5}, {300, 1100, 2}, {410, 700, 7}, {990, 1000, 6}, {-20, 20, 4}};
  auto hiddenAt = [&](int x, int depth) {
    const int s = x / SoftwareFrame::kStrip, sx0 = s * SoftwareFrame::kStrip;
    const int sx1 = std::min(kWidth, sx0 + SoftwareFrame::kStrip);
    for (const Cover& c : covers)
      if (c.depth > depth && c.x0 <= sx0 && sx1 <= c.x1) return true;
    return false;
  };
  struct Draw {
    int x0, x1, depth;
  };
  const Draw draws[] = {{0, 1000, 1}, {3, 997, 4}, {17, 18, 2}, {250, 733, 5}, {600, 1000, 6}, {0, 1000, 7}};
  for (const Draw& draw : draws) {
    Target t(kWidth, 2, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
    for (const Cover& c : covers) t.frame.cover(c.x0, 1, c.x1, 2, c.depth);
    t.frame.setDepth(draw.depth);
    t.frame.fill(draw.x0, 0, draw.x1, 2, SDL_Color{0, 255, 0, 255});
    for (int x = 0; x < kWidth; ++x) {
      const bool drawn = x >= draw.x0 && x < draw.x1;
      EXPECT_EQ(t.at(x, 0).g, drawn ? 255 : 0) << "uncovered row, pixel " << x;
      EXPECT_EQ(t.at(x, 1).g, drawn && !hiddenAt(x, draw.depth) ? 255 : 0)
          << "draw [" << draw.x0 << ", " << draw.x1 << ") at depth " << draw.depth << ", pixel " << x;
    }
  }
}

// A blended fill comes out as SDL's software renderer blends one, to the byte, in each of
// the frames' formats (SDL sums RGBA32 through its general path, the window's BGRA and XRGB
// through paths of their own), over pixels of every colour and alpha.
TEST(SoftwareFrame, BlendedFillsAreSdlsToTheByte) {
  constexpr int kSide = 37;
  const SDL_Color colours[] = {{250, 200, 10, 128}, {20, 40, 255, 255}, {0, 0, 0, 1}, {90, 255, 90, 0},
                               {255, 255, 255, 254}, {7, 130, 201, 77}};
  const SDL_Rect rects[] = {{0, 0, kSide, kSide}, {3, 4, 1, 9}, {5, 6, 2, 3}, {9, 1, 3, 30}, {-4, 20, 60, 5}, {11, 12, 17, 19}};
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_XRGB8888)}) {
    auto start = [&] {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
          static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
              SDL_MapRGBA(s->format, Uint8(x * 7), Uint8(y * 7), Uint8(x * y), Uint8(x * 13 + y * 5));
      return s;
    };
    SDL_Surface* ours = start();
    SDL_Surface* theirs = start();
    SoftwareFrame frame;
    ASSERT_TRUE(frame.attach(ours));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < std::size(colours); ++i) {
      const SDL_Color c = colours[i];
      const SDL_Rect& r = rects[i];
      frame.blendFill(r.x, r.y, r.x + r.w, r.y + r.h, c);
      SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(sdl, &r);
      SDL_RenderFlush(sdl);
      for (int y = 0; y < kSide; ++y)
        ASSERT_EQ(std::memcmp(static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                              static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch, kSide * 4),
                  0)
            << SDL_GetPixelFormatName(format) << ", fill " << i << ", row " << y;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
  }
}

}  // namespace
}  // namespace dv
