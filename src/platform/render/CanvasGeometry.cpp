#include "platform/render/CanvasGeometry.h"

#include <algorithm>
#include <cstdint>

namespace dv::canvas_geometry {

namespace {

// Triangle corners carry one bit below the pixel, so pixel centres are whole numbers.
constexpr int kSubpixelBits = 1;

struct Point {
  int x = 0, y = 0;
};

struct Canvas {
  Uint8* pixels;
  int width, height, pitch;
  int firstRow, endRow;  // the rows written
  Uint8* at(int x, int y) const { return pixels + y * pitch + x * 4; }
};

struct Picture {
  const Uint8* pixels;
  int width, height, pitch;
  const Uint8* at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels + y * pitch + x * 4;
  }
};

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// One picture pixel tinted and blended over the canvas (straight alpha, SDL's blend).
inline void blend(Uint8* d, const Uint8* s, SDL_Color tint, bool tintColour, bool tintAlpha) {
  int r = s[0], g = s[1], b = s[2], a = s[3];
  if (tintColour) {
    r = r * tint.r / 255;
    g = g * tint.g / 255;
    b = b * tint.b / 255;
  }
  if (tintAlpha) a = a * tint.a / 255;
  if (a < 255) {
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
  }
  d[0] = static_cast<Uint8>(r + (255 - a) * d[0] / 255);
  d[1] = static_cast<Uint8>(g + (255 - a) * d[1] / 255);
  d[2] = static_cast<Uint8>(b + (255 - a) * d[2] / 255);
  d[3] = static_cast<Uint8>(a + (255 - a) * d[3] / 255);
}

// The same for an untinted plain copy, as SDL's per-pixel alpha blit reckons it (eighths
// of a shift instead of a division by 255; the canvas's alpha falls a little under the
// picture's blended pixels).
inline void blendCopy(Uint8* d, const Uint8* s) {
  const int a = s[3];
  if (a == 0) return;
  if (a == 255) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = s[3];
    return;
  }
  for (int i = 0; i < 3; ++i) d[i] = static_cast<Uint8>(std::min(255, (s[i] * a >> 8) + (d[i] * (255 - a) >> 8)));
  d[3] = static_cast<Uint8>(std::min(255, (a * 255 >> 8) + (d[3] * (255 - a) >> 8)));
}

inline void put(Uint8* d, int r, int g, int b, int a) {
  d[0] = static_cast<Uint8>(r);
  d[1] = static_cast<Uint8>(g);
  d[2] = static_cast<Uint8>(b);
  d[3] = static_cast<Uint8>(a);
}

// An upright rectangle of the picture copied onto an upright rectangle of the canvas,
// scaled to the nearest pixel sampled at each canvas pixel's centre (16.16 fixed point).
// As SDL does, a copy of the same size, and a scaled one that crosses the canvas's border
// (scaled into a surface of its own first, then copied), blend with the plain blit's sums.
void copyRect(const Canvas& c, const Picture& p, SDL_Rect s, SDL_Rect d, SDL_Color tint) {
  if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) return;
  const bool tintColour = tint.r != 255 || tint.g != 255 || tint.b != 255, tintAlpha = tint.a != 255;
  const bool scaled = s.w != d.w || s.h != d.h;
  const bool crosses = d.x < 0 || d.y < 0 || d.x + d.w > c.width || d.y + d.h > c.height;
  const bool plainBlit = (!scaled || crosses) && !tintColour && !tintAlpha;
  const int64_t stepX = scaled ? (static_cast<int64_t>(s.w) << 16) / d.w : 1 << 16;
  const int64_t stepY = scaled ? (static_cast<int64_t>(s.h) << 16) / d.h : 1 << 16;
  const int x0 = std::max(0, d.x), x1 = std::min(c.width, d.x + d.w);
  const int y0 = std::max(c.firstRow, d.y), y1 = std::min(c.endRow, d.y + d.h);
  for (int y = y0; y < y1; ++y) {
    int sy = s.y + static_cast<int>((stepY / 2 + (y - d.y) * stepY) >> 16);
    Uint8* row = c.at(0, y);
    for (int x = x0; x < x1; ++x) {
      int sx = s.x + static_cast<int>((stepX / 2 + (x - d.x) * stepX) >> 16);
      if (plainBlit)
        blendCopy(row + x * 4, p.at(sx, sy));
      else
        blend(row + x * 4, p.at(sx, sy), tint, tintColour, tintAlpha);
    }
  }
}

void fillRect(const Canvas& c, SDL_Rect d, SDL_Color k) {
  const int x0 = std::max(0, d.x), x1 = std::min(c.width, d.x + d.w);
  const int y0 = std::max(c.firstRow, d.y), y1 = std::min(c.endRow, d.y + d.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) put(c.at(x, y), k.r, k.g, k.b, k.a);
}

int64_t cross(Point a, Point b, int cx, int cy) {
  return static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
}

// Whether edge a-b is a top or a left edge, whose pixel centres the triangle keeps.
bool topLeft(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

void triangle(const Canvas& c, const Picture* p, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
  const Point d[3] = {{static_cast<int>(v0.position.x) << kSubpixelBits, static_cast<int>(v0.position.y) << kSubpixelBits},
                      {static_cast<int>(v1.position.x) << kSubpixelBits, static_cast<int>(v1.position.y) << kSubpixelBits},
                      {static_cast<int>(v2.position.x) << kSubpixelBits, static_cast<int>(v2.position.y) << kSubpixelBits}};
  int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  const bool clockwise = area > 0;
  if (!clockwise) area = -area;
  const SDL_Color k[3] = {v0.color, v1.color, v2.color};
  const bool uniform = sameColour(k[0], k[1]) && sameColour(k[1], k[2]);
  // Picture pixels at the corners; the largest row and column are pulled in by one, as
  // interpolating reaches them inclusive.
  Point s[3];
  if (p) {
    const SDL_Vertex* v[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i)
      s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(p->width)),
              static_cast<int>(v[i]->tex_coord.y * static_cast<float>(p->height))};
    int minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
    int minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
    for (Point& q : s) {
      if (maxX > minX && q.x == maxX) --q.x;
      if (maxY > minY && q.y == maxY) --q.y;
    }
  }
  int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  const int bx = minX >> kSubpixelBits, by = minY >> kSubpixelBits;
  const int x0 = std::max(0, bx), x1 = std::min(c.width, bx + ((maxX - minX) >> kSubpixelBits));
  const int y0 = std::max(c.firstRow, by), y1 = std::min(c.endRow, by + ((maxY - minY) >> kSubpixelBits));
  const int64_t bias0 = topLeft(d[1], d[2], clockwise) ? 0 : -1;
  const int64_t bias1 = topLeft(d[2], d[0], clockwise) ? 0 : -1;
  const int64_t bias2 = topLeft(d[0], d[1], clockwise) ? 0 : -1;
  const int64_t sign = clockwise ? 1 : -1;
  const bool tintColour = !uniform || k[0].r != 255 || k[0].g != 255 || k[0].b != 255;
  const bool tintAlpha = !uniform || k[0].a != 255;
  for (int y = y0; y < y1; ++y) {
    const int cy = (y << kSubpixelBits) + (1 << kSubpixelBits) / 2;
    Uint8* row = c.at(0, y);
    for (int x = x0; x < x1; ++x) {
      const int cx = (x << kSubpixelBits) + (1 << kSubpixelBits) / 2;
      const int64_t w0 = sign * cross(d[1], d[2], cx, cy), w1 = sign * cross(d[2], d[0], cx, cy),
                    w2 = sign * cross(d[0], d[1], cx, cy);
      if (w0 + bias0 < 0 || w1 + bias1 < 0 || w2 + bias2 < 0) continue;
      Uint8* out = row + x * 4;
      SDL_Color tint = k[0];
      if (!uniform)
        tint = SDL_Color{static_cast<Uint8>((w0 * k[0].r + w1 * k[1].r + w2 * k[2].r) / area),
                         static_cast<Uint8>((w0 * k[0].g + w1 * k[1].g + w2 * k[2].g) / area),
                         static_cast<Uint8>((w0 * k[0].b + w1 * k[1].b + w2 * k[2].b) / area),
                         static_cast<Uint8>((w0 * k[0].a + w1 * k[1].a + w2 * k[2].a) / area)};
      if (!p) {
        put(out, tint.r, tint.g, tint.b, tint.a);
        continue;
      }
      int sx = static_cast<int>((w0 * (s[0].x - s[2].x) + w1 * (s[1].x - s[2].x) + s[2].x * area) / area);
      int sy = static_cast<int>((w0 * (s[0].y - s[2].y) + w1 * (s[1].y - s[2].y) + s[2].y * area) / area);
      blend(out, p->at(sx, sy), tint, tintColour, tintAlpha);
    }
  }
}

// Two triangles that share two corners and make an upright rectangle of one colour: its
// corners, top-left first and bottom-right second. False for anything else. The picture is
// then read from the rectangle between the texture coordinates of those two corners,
// whatever the other two say (as SDL reads it).
bool rectangle(std::span<const SDL_Vertex> v, const int* a, const int* b, int& topLeftIndex,
               int& bottomRightIndex) {
  int shared = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) shared += a[i] == b[j];
  if (shared != 2) return false;
  // The four corners: b's three and the one of a that b lacks.
  int corners[4] = {b[0], b[1], b[2], -1};
  for (int i = 0; i < 3; ++i)
    if (a[i] != b[0] && a[i] != b[1] && a[i] != b[2]) corners[3] = a[i];
  if (corners[3] < 0) return false;
  auto sum = [&](int i) { return v[static_cast<size_t>(i)].position.x + v[static_cast<size_t>(i)].position.y; };
  int tl = corners[0], br = corners[0];
  for (int i : corners) {
    if (sum(i) < sum(tl)) tl = i;
    if (sum(i) > sum(br)) br = i;
  }
  // The shared corners are the diagonal from top-left to bottom-right.
  auto inBoth = [&](int i) { return (a[0] == i || a[1] == i || a[2] == i) && (b[0] == i || b[1] == i || b[2] == i); };
  if (tl == br || !inBoth(tl) || !inBoth(br)) return false;
  const SDL_Vertex& A = v[static_cast<size_t>(tl)];
  const SDL_Vertex& B = v[static_cast<size_t>(br)];
  for (int i : corners) {
    if (i == tl || i == br) continue;
    const SDL_Vertex& C = v[static_cast<size_t>(i)];
    bool onTop = C.position.y == A.position.y && C.position.x == B.position.x;
    bool onLeft = C.position.x == A.position.x && C.position.y == B.position.y;
    if (!onTop && !onLeft) return false;
  }
  for (int i : corners)
    if (!sameColour(v[static_cast<size_t>(i)].color, A.color)) return false;
  topLeftIndex = tl;
  bottomRightIndex = br;
  return true;
}

// Whether the picture's rectangle between two corners' texture coordinates holds no pixel
// (a trail reads one column of its picture): SDL draws such rectangles as triangles.
bool emptyPicture(const Picture& p, const SDL_Vertex& topLeft, const SDL_Vertex& bottomRight) {
  const int x = static_cast<int>(topLeft.tex_coord.x * static_cast<float>(p.width));
  const int y = static_cast<int>(topLeft.tex_coord.y * static_cast<float>(p.height));
  return static_cast<int>(bottomRight.tex_coord.x * static_cast<float>(p.width) - static_cast<float>(x)) <= 0 ||
         static_cast<int>(bottomRight.tex_coord.y * static_cast<float>(p.height) - static_cast<float>(y)) <= 0;
}

}  // namespace

void draw(SDL_Surface& canvas, const SDL_Surface* picture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
          int firstRow, int endRow) {
  if (canvas.format->BytesPerPixel != 4) return;
  const Canvas c{static_cast<Uint8*>(canvas.pixels), canvas.w, canvas.h, canvas.pitch, std::max(0, firstRow),
                 std::min(canvas.h, endRow)};
  Picture pic{};
  const Picture* p = nullptr;
  if (picture && picture->w > 0 && picture->h > 0 && picture->format->BytesPerPixel == 4) {
    pic = Picture{static_cast<const Uint8*>(picture->pixels), picture->w, picture->h, picture->pitch};
    p = &pic;
  } else if (picture) {
    return;
  }
  auto vertex = [&](int i) -> const SDL_Vertex& { return vertices[static_cast<size_t>(i)]; };
  // The triangle before, held back until the next shows whether the two make a rectangle.
  int held[3] = {-1, -1, -1};
  auto flush = [&] {
    if (held[0] >= 0) triangle(c, p, vertex(held[0]), vertex(held[1]), vertex(held[2]));
    held[0] = held[1] = held[2] = -1;
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
    int tl = -1, br = -1;
    if (held[0] >= 0 && rectangle(vertices, held, t, tl, br) && (!p || !emptyPicture(*p, vertex(tl), vertex(br)))) {
      const SDL_Vertex& A = vertex(tl);
      const SDL_Vertex& B = vertex(br);
      SDL_Rect d{static_cast<int>(A.position.x), static_cast<int>(A.position.y),
                 static_cast<int>(B.position.x - A.position.x), static_cast<int>(B.position.y - A.position.y)};
      if (p) {
        SDL_Rect s;
        s.x = static_cast<int>(A.tex_coord.x * static_cast<float>(p->width));
        s.y = static_cast<int>(A.tex_coord.y * static_cast<float>(p->height));
        s.w = static_cast<int>(B.tex_coord.x * static_cast<float>(p->width) - static_cast<float>(s.x));
        s.h = static_cast<int>(B.tex_coord.y * static_cast<float>(p->height) - static_cast<float>(s.y));
        copyRect(c, *p, s, d, A.color);
      } else {
        fillRect(c, d, A.color);
      }
      held[0] = held[1] = held[2] = -1;
      continue;
    }
    flush();
    held[0] = t[0];
    held[1] = t[1];
    held[2] = t[2];
  }
  flush();
}

}  // namespace dv::canvas_geometry
