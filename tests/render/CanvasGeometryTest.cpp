// The ground's pieces are drawn by canvas_geometry instead of SDL's software renderer, and
// must come out the same to the byte: the same pixels covered, the same picture pixels
// read, the same blending sums. Each case draws through both onto the same canvas (an
// opaque half and a clear half, so blending over both is seen) and compares every pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/CanvasGeometry.h"

namespace dv {
namespace {

constexpr int kCanvas = 64;

// A picture whose every pixel differs from its neighbours (so a pixel read one off shows),
// opaque, clear and half-clear in stripes.
SDL_Surface* makePicture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 40, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = Uint8(x * 5);
      p[1] = Uint8(y * 6);
      p[2] = Uint8((x * 7 + y * 13) & 255);
      int band = (x + y) / 6 % 4;
      p[3] = band == 0 ? 255 : band == 1 ? 0 : Uint8(40 + (x * 11 + y * 3) % 200);
    }
  return s;
}

SDL_Surface* makeCanvas() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCanvas, kCanvas, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0);
  SDL_Rect opaque{0, 0, kCanvas / 2, kCanvas};
  SDL_FillRect(s, &opaque, SDL_MapRGBA(s->format, 90, 60, 30, 255));
  return s;
}

SDL_Vertex corner(float x, float y, float u, float v, SDL_Color k = {255, 255, 255, 255}) {
  return SDL_Vertex{SDL_FPoint{x, y}, k, SDL_FPoint{u, v}};
}

// Quads as the ground lays them: corners a, b, c, d, triangles (a, b, c) and (a, c, d).
struct Quads {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void add(SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, SDL_Vertex d) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
};

struct Case {
  std::string name;
  Quads quads;
  bool textured = true;
  bool white = false;  // a trail's few white pixels, tinted by its corners
};

std::vector<Case> cases() {
  std::vector<Case> out;
  const SDL_Color tint{200, 150, 255, 170};
  {
    // An upright tile whose top corners read slightly different rows: copied as one
    // rectangle from its top-left and bottom-right coordinates.
    Case c{"upright tile with uneven top coordinates", {}};
    c.quads.add(corner(10, 8, 0.1f, 0.23f), corner(40, 8, 0.8f, 0.26f), corner(40, 50, 0.8f, 0.95f),
                corner(10, 50, 0.1f, 0.95f));
    out.push_back(c);
  }
  {
    Case c{"rectangle copied at the picture's own size", {}};
    c.quads.add(corner(20, 5, 0, 0), corner(70, 5, 1, 0), corner(70, 45, 1, 1), corner(20, 45, 0, 1));
    out.push_back(c);
  }
  {
    Case c{"scaled rectangles crossing each border", {}};
    c.quads.add(corner(-9, -7, 0.05f, 0.1f), corner(30, -7, 0.9f, 0.1f), corner(30, 20, 0.9f, 0.7f),
                corner(-9, 20, 0.05f, 0.7f));
    c.quads.add(corner(40, 30, 0, 0), corner(80, 30, 0.6f, 0), corner(80, 90, 0.6f, 1), corner(40, 90, 0, 1));
    out.push_back(c);
  }
  {
    Case c{"tinted rectangles and slopes", {}};
    c.quads.add(corner(5, 5, 0, 0, tint), corner(35, 5, 1, 0, tint), corner(35, 30, 1, 1, tint),
                corner(5, 30, 0, 1, tint));
    c.quads.add(corner(20, 35, 0, 0, tint), corner(70, 50, 1, 0, tint), corner(70, 62, 1, 1, tint),
                corner(20, 60, 0, 1, tint));
    out.push_back(c);
  }
  {
    // A strip along a hill, as the ground's edge: sloped quads, triangles of both windings,
    // reaching past the canvas, corners on whole pixels.
    Case c{"strip along a hill", {}};
    for (int i = 0; i < 9; ++i) {
      float x0 = -6.0f + 9.0f * i, x1 = x0 + 9;
      auto top = [](float x) { return std::round(30 + 14 * std::sin(x * 0.09f)); };
      float u0 = (i % 3) / 3.0f, u1 = u0 + 1 / 3.0f;
      c.quads.add(corner(x0, top(x0), u0, 0), corner(x1, top(x1), u1, 0), corner(x1, top(x1) + 11, u1, 1),
                  corner(x0, top(x0) + 11, u0, 1));
    }
    c.quads.add(corner(50, 10, 1, 0), corner(30, 14, 0, 0), corner(30, 24, 0, 1), corner(50, 20, 1, 1));
    out.push_back(c);
  }
  {
    // A trail as a tracer draws it: corners off whole pixels, fading from the head along
    // sloped and upright pieces, narrowing to nothing, some reaching past the canvas.
    Case c{"trail of corners of fading colours", {}, true, true};
    const SDL_Color head{255, 230, 50, 255}, tail{255, 60, 40, 20};
    auto mix = [](SDL_Color a, SDL_Color b, float f) {
      auto ch = [f](Uint8 x, Uint8 y) { return Uint8(std::lround(x + (y - x) * f)); };
      return SDL_Color{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
    };
    const float xs[7] = {-5.3f, 8.6f, 20.2f, 31.7f, 44.1f, 58.9f, 70.4f}, ys[7] = {50.4f, 43.2f, 43.2f, 30.7f, 22.5f, 9.1f, 3.3f};
    for (int i = 0; i + 1 < 7; ++i) {
      const float f0 = i / 6.0f, f1 = (i + 1) / 6.0f, w0 = 6.5f * (1 - f0), w1 = 6.5f * (1 - f1);
      const SDL_Color k0 = mix(head, tail, f0), k1 = mix(head, tail, f1);
      c.quads.add(corner(xs[i], ys[i] - w0, 0, 0, k0), corner(xs[i + 1], ys[i + 1] - w1, 0, 0, k1),
                  corner(xs[i + 1], ys[i + 1] + w1, 0, 1, k1), corner(xs[i], ys[i] + w0, 0, 1, k0));
    }
    out.push_back(c);
  }
  {
    // A trail of one colour lying level: upright rectangles whose picture is one column wide
    // (every corner reads column 0), and a tilted piece after them.
    Case c{"level trail of one colour", {}, true, true};
    const SDL_Color k{0, 255, 0, 200};
    c.quads.add(corner(4, 20, 0, 0, k), corner(24, 20, 0, 0, k), corner(24, 30, 0, 1, k), corner(4, 30, 0, 1, k));
    c.quads.add(corner(24, 20, 0, 0, k), corner(44, 20, 0, 0, k), corner(44, 30, 0, 1, k), corner(24, 30, 0, 1, k));
    c.quads.add(corner(44, 20, 0, 0, k), corner(60, 14, 0, 0, k), corner(60, 24, 0, 1, k), corner(44, 30, 0, 1, k));
    // Standing upright, going up and going down (its sides swapped).
    c.quads.add(corner(10, 60, 0, 0, k), corner(10, 40, 0, 0, k), corner(20, 40, 0, 1, k), corner(20, 60, 0, 1, k));
    c.quads.add(corner(40, 36, 0, 0, k), corner(40, 56, 0, 0, k), corner(30, 56, 0, 1, k), corner(30, 36, 0, 1, k));
    out.push_back(c);
  }
  {
    Case c{"plain colours replacing the canvas", {}, false};
    c.quads.add(corner(3, 3, 0, 0, {250, 10, 10, 255}), corner(50, 9, 0, 0, {250, 10, 10, 255}),
                corner(50, 60, 0, 0, {10, 10, 250, 128}), corner(3, 60, 0, 0, {10, 10, 250, 128}));
    const SDL_Color k{20, 200, 90, 255};
    c.quads.add(corner(40, 2, 0, 0, k), corner(70, 2, 0, 0, k), corner(70, 20, 0, 0, k), corner(40, 20, 0, 0, k));
    out.push_back(c);
  }
  return out;
}

TEST(CanvasGeometryTest, DrawsTheGroundsTrianglesAsSdlsSoftwareRendererDoes) {
  SDL_Surface* tiles = makePicture();
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  for (const Case& c : cases()) {
    SDL_Surface* picture = c.white ? white : tiles;
    SCOPED_TRACE(c.name);
    SDL_Surface* sdl = makeCanvas();
    SDL_Surface* ours = makeCanvas();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* texture = c.textured ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const Quads& q = c.quads;
    ASSERT_EQ(SDL_RenderGeometry(renderer, texture, q.vertices.data(), static_cast<int>(q.vertices.size()),
                                 q.indices.data(), static_cast<int>(q.indices.size())),
              0);
    SDL_RenderFlush(renderer);
    canvas_geometry::draw(*ours, c.textured ? picture : nullptr, q.vertices, q.indices);

    SDL_Surface* untouched = makeCanvas();
    int differ = 0, drawn = 0;
    for (int y = 0; y < kCanvas; ++y)
      for (int x = 0; x < kCanvas; ++x) {
        const Uint8* a = static_cast<const Uint8*>(sdl->pixels) + y * sdl->pitch + x * 4;
        const Uint8* b = static_cast<const Uint8*>(ours->pixels) + y * ours->pitch + x * 4;
        const Uint8* u = static_cast<const Uint8*>(untouched->pixels) + y * untouched->pitch + x * 4;
        bool same = true, changed = false;
        for (int i = 0; i < 4; ++i) {
          same = same && a[i] == b[i];
          changed = changed || a[i] != u[i];
        }
        if (!same && ++differ <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": SDL " << int(a[0]) << " " << int(a[1]) << " " << int(a[2])
                        << " " << int(a[3]) << ", ours " << int(b[0]) << " " << int(b[1]) << " " << int(b[2]) << " "
                        << int(b[3]);
        drawn += changed;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 200);  // the case draws something worth comparing
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(untouched);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdl);
  }
  SDL_FreeSurface(tiles);
  SDL_FreeSurface(white);
}

}  // namespace
}  // namespace dv
