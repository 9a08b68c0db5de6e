#include "platform/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace dv {

void TerrainRenderer::setSurface(std::vector<Vec2> points) {
  surface_ = std::move(points);
  std::sort(surface_.begin(), surface_.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  arc_.assign(surface_.size(), 0);
  normals_.assign(surface_.size(), Vec2{0, 1});
  maxY_ = bottomY;
  for (size_t i = 0; i < surface_.size(); ++i) {
    maxY_ = std::max(maxY_, surface_[i].y);
    if (i > 0) arc_[i] = arc_[i - 1] + (surface_[i] - surface_[i - 1]).length();
  }
  for (size_t i = 0; i < surface_.size(); ++i) {
    Vec2 n{};
    auto segNormal = [&](size_t a) {
      Vec2 d = (surface_[a + 1] - surface_[a]).normalized();
      return Vec2{-d.y, d.x};
    };
    if (i > 0) n += segNormal(i - 1);
    if (i + 1 < surface_.size()) n += segNormal(i);
    normals_[i] = n.length() > 1e-6f ? n.normalized() : Vec2{0, 1};
  }
}

float TerrainRenderer::heightAt(float x) const {
  if (surface_.empty()) return bottomY;
  if (x <= surface_.front().x) return surface_.front().y;
  if (x >= surface_.back().x) return surface_.back().y;
  auto it = std::lower_bound(surface_.begin(), surface_.end(), x, [](Vec2 p, float v) { return p.x < v; });
  size_t i = static_cast<size_t>(it - surface_.begin());
  Vec2 a = surface_[i - 1], b = surface_[i];
  float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
  return lerp(a.y, b.y, t);
}

Rect TerrainRenderer::bounds() const {
  if (surface_.empty()) return Rect{0, bottomY, 0, 0};
  float top = maxY_ + std::max(0.0f, edgeSprite ? edgeLift : 0.0f);
  return Rect{surface_.front().x, bottomY, surface_.back().x - surface_.front().x, top - bottomY};
}

void TerrainRenderer::vertex(const Camera& cam, Vec2 world, SDL_Color c, float u, float v) {
  Vec2 p = cam.worldToPixel(world);
  // Whole pixels: the software renderer draws axis-aligned quads as rounded rectangles,
  // which leaves one-pixel cracks between neighbouring tiles at fractional positions.
  p = Vec2{std::round(p.x), std::round(p.y)};
  // SDL refuses a whole batch over one UV a rounding error outside 0..1.
  verts_.push_back({{p.x, p.y}, c, {clamp01(u), clamp01(v)}});
}

void TerrainRenderer::quad(const Camera& cam, Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color k, Vec2 uvA, Vec2 uvB,
                           Vec2 uvC, Vec2 uvD) {
  int base = static_cast<int>(verts_.size());
  vertex(cam, a, k, uvA.x, uvA.y);
  vertex(cam, b, k, uvB.x, uvB.y);
  vertex(cam, c, k, uvC.x, uvC.y);
  vertex(cam, d, k, uvD.x, uvD.y);
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void TerrainRenderer::draw(Graphics& g, const Camera& cam) {
  lastVertices_ = 0;
  if (surface_.size() < 2) return;
  Rect view = cam.viewRect();
  // Segments [first, last) that reach into the view.
  auto lo = std::lower_bound(surface_.begin(), surface_.end(), view.x, [](Vec2 p, float v) { return p.x < v; });
  auto hi = std::upper_bound(surface_.begin(), surface_.end(), view.x + view.w, [](float v, Vec2 p) { return v < p.x; });
  size_t first = lo == surface_.begin() ? 0 : static_cast<size_t>(lo - surface_.begin()) - 1;
  size_t last = std::min(surface_.size() - 1, static_cast<size_t>(hi - surface_.begin()));
  if (first >= last) return;
  float viewBottom = std::max(bottomY, view.y);
  if (fillSprite)
    drawTiles(g, cam, first, last, viewBottom);
  else
    drawGradient(g, cam, first, last, viewBottom);
  if (edgeSprite && edgeThickness > 0) drawEdge(g, cam, first, last);
}

void TerrainRenderer::drawGradient(Graphics& g, const Camera& cam, size_t first, size_t last, float viewBottom) {
  verts_.clear();
  indices_.clear();
  float span = std::max(1e-3f, maxY_ - bottomY);
  auto colourAt = [&](float y) {
    float t = clamp01((y - bottomY) / span);
    return toSdlColor(Color{lerp(bottomColor.r, topColor.r, t), lerp(bottomColor.g, topColor.g, t),
                            lerp(bottomColor.b, topColor.b, t), lerp(bottomColor.a, topColor.a, t)});
  };
  for (size_t i = first; i < last; ++i) {
    Vec2 a = surface_[i], b = surface_[i + 1];
    if (a.y <= viewBottom && b.y <= viewBottom) continue;
    int base = static_cast<int>(verts_.size());
    vertex(cam, a, colourAt(a.y), 0, 0);
    vertex(cam, b, colourAt(b.y), 0, 0);
    vertex(cam, {b.x, viewBottom}, colourAt(viewBottom), 0, 0);
    vertex(cam, {a.x, viewBottom}, colourAt(viewBottom), 0, 0);
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  lastVertices_ += static_cast<int>(verts_.size());
  g.drawGeometry(nullptr, verts_, indices_);
}

void TerrainRenderer::drawTiles(Graphics& g, const Camera& cam, size_t first, size_t last, float viewBottom) {
  float tw = std::max(0.01f, fillTileSize.x), th = std::max(0.01f, fillTileSize.y);
  float ppu = cam.pixelsPerUnit();
  SDL_Texture* tex = fillSprite->texture(g, static_cast<int>(std::ceil(tw * ppu)), static_cast<int>(std::ceil(th * ppu)));
  SDL_Color k = toSdlColor(fillTint);
  verts_.clear();
  indices_.clear();
  int rowStart = static_cast<int>(std::floor(viewBottom / th));
  for (size_t i = first; i < last; ++i) {
    Vec2 a = surface_[i], b = surface_[i + 1];
    if (b.x <= a.x) continue;
    auto lineY = [&](float x) { return lerp(a.y, b.y, (x - a.x) / (b.x - a.x)); };
    // Cut the segment where a tile column starts or the surface crosses a tile row, so that
    // every piece sits in one column and its top in one row (SDL does not wrap UVs).
    cuts_.clear();
    cuts_.push_back(a.x);
    cuts_.push_back(b.x);
    for (float x = (std::floor(a.x / tw) + 1) * tw; x < b.x; x += tw) cuts_.push_back(x);
    if (a.y != b.y) {
      float ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
      for (float y = (std::floor(ylo / th) + 1) * th; y < yhi; y += th)
        cuts_.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(cuts_.begin(), cuts_.end());
    for (size_t c = 0; c + 1 < cuts_.size(); ++c) {
      float xa = cuts_[c], xb = cuts_[c + 1];
      if (xb - xa < 1e-5f) continue;
      float ya = lineY(xa), yb = lineY(xb);
      float mid = 0.5f * (ya + yb);
      if (mid <= viewBottom) continue;
      float col = std::floor(0.5f * (xa + xb) / tw);
      float ua = xa / tw - col, ub = xb / tw - col;
      int topRow = static_cast<int>(std::floor(mid / th));
      for (int r = rowStart; r <= topRow; ++r) {
        float rb = r * th;
        float yBottom = std::max(rb, viewBottom);
        float topA = r < topRow ? rb + th : ya, topB = r < topRow ? rb + th : yb;
        if (topA <= yBottom && topB <= yBottom) continue;
        auto v = [&](float y) { return 1 - (y - rb) / th; };
        quad(cam, {xa, topA}, {xb, topB}, {xb, yBottom}, {xa, yBottom}, k, {ua, v(topA)}, {ub, v(topB)},
             {ub, v(yBottom)}, {ua, v(yBottom)});
      }
    }
  }
  lastVertices_ += static_cast<int>(verts_.size());
  g.drawGeometry(tex, verts_, indices_);
}

void TerrainRenderer::drawEdge(Graphics& g, const Camera& cam, size_t first, size_t last) {
  float tileLen = std::max(0.01f, edgeThickness * edgeSprite->aspect());
  float ppu = cam.pixelsPerUnit();
  SDL_Texture* tex = edgeSprite->texture(g, static_cast<int>(std::ceil(tileLen * ppu)),
                                         static_cast<int>(std::ceil(edgeThickness * ppu)));
  SDL_Color k8 = toSdlColor(edgeTint);
  verts_.clear();
  indices_.clear();
  for (size_t i = first; i < last; ++i) {
    float s0 = arc_[i], s1 = arc_[i + 1];
    if (s1 - s0 < 1e-6f) continue;
    auto at = [&](float s, Vec2& top, Vec2& bottom) {
      float t = (s - s0) / (s1 - s0);
      Vec2 p = lerp(surface_[i], surface_[i + 1], t);
      Vec2 n = lerp(normals_[i], normals_[i + 1], t).normalized();
      top = p + n * edgeLift;
      bottom = top - n * edgeThickness;
    };
    // One quad per repeat of the picture along the surface; counting repeats by index
    // keeps the walk moving when a boundary rounds back onto itself.
    float s = s0;
    for (double k = std::floor(s0 / tileLen); s < s1; k += 1) {
      float tileStart = static_cast<float>(k * tileLen);
      float e = std::min(s1, static_cast<float>((k + 1) * tileLen));
      if (e <= s) continue;
      float u0 = clamp01((s - tileStart) / tileLen), u1 = clamp01((e - tileStart) / tileLen);
      Vec2 ta, ba, tb, bb;
      at(s, ta, ba);
      at(e, tb, bb);
      quad(cam, ta, tb, bb, ba, k8, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
      s = e;
    }
  }
  lastVertices_ += static_cast<int>(verts_.size());
  g.drawGeometry(tex, verts_, indices_);
}

}  // namespace dv
