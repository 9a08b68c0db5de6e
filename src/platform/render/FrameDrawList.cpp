#include "platform/render/FrameDrawList.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/render/CanvasGeometry.h"

namespace dv {

FrameDrawList::FrameDrawList(size_t draws, size_t vertices, size_t indices) {
  draws_.reserve(draws);
  vertices_.reserve(vertices);
  indices_.reserve(indices);
}

// Checks all three arrays before anything is written, so a refused draw leaves no stray vertices
// behind. With 98 of 100 vertices held, a draw of four is refused even if draw slots remain.
// Staying within capacity also means recording never reallocates.
bool FrameDrawList::room(size_t vertices, size_t indices) const {
  return draws_.size() < draws_.capacity() && vertices_.size() + vertices <= vertices_.capacity() &&
         indices_.size() + indices <= indices_.capacity();
}

bool FrameDrawList::picture(const Uint32* pixels, bool packed, const PixelBands& bands, int x, int y, bool mirroredX,
                            bool mirroredY, const SDL_Rect& visible, SDL_Color tint, int depth) {
  Draw d;
  d.kind = Kind::Picture;
  d.pixels = pixels;
  d.packed = packed;
  d.bands = &bands;
  d.x = x;
  d.y = y;
  d.mirroredX = mirroredX;
  d.mirroredY = mirroredY;
  d.rect = visible;
  d.colour = tint;
  d.depth = depth;
  d.rowLo = y + visible.y;
  d.rowHi = y + visible.y + visible.h;
  return add(d);
}

void FrameDrawList::rowsOf(Draw& d, std::span<const SDL_Vertex> vertices, int clipLo, int clipHi) {
  float lo = INFINITY, hi = -INFINITY;
  bool number = true;
  for (const SDL_Vertex& v : vertices) {
    number = number && std::isfinite(v.position.y);
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  d.rowLo = clipLo;
  d.rowHi = clipHi;
  if (!number || vertices.empty()) return;
  // A row is drawn where its centre lies inside: two rows of margin either way.
  constexpr float kFar = 1e9f;
  d.rowLo = std::max(clipLo, static_cast<int>(std::floor(std::clamp(lo, -kFar, kFar))) - 2);
  d.rowHi = std::min(clipHi, static_cast<int>(std::ceil(std::clamp(hi, -kFar, kFar))) + 2);
}

// For kinds without vertices of their own: room(0, 0) tests just the draw slot.
bool FrameDrawList::add(const Draw& d) {
  if (!room(0, 0)) return false;
  draws_.push_back(d);
  return true;
}

bool FrameDrawList::triangles(const Uint32* tex, int texW, int texH, std::span<const SDL_Vertex> vertices,
                              std::span<const int> indices, const SDL_Rect& clip, int depth) {
  if (!room(vertices.size(), indices.size())) return false;
  Draw d;
  d.kind = Kind::Triangles;
  d.pixels = tex;
  d.texW = texW;
  d.texH = texH;
  d.rect = clip;
  d.depth = depth;
  rowsOf(d, vertices, clip.y, clip.y + clip.h);
  keep(d, vertices, indices);
  return true;
}

bool FrameDrawList::geometry(const SDL_Surface* picture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (!room(vertices.size(), indices.size())) return false;
  Draw d;
  d.kind = Kind::Geometry;
  d.picture = picture;
  rowsOf(d, vertices, INT_MIN, INT_MAX);
  keep(d, vertices, indices);
  return true;
}

// Callers must have checked room() first. The offsets are read before the inserts, so they mark
// where this draw's run begins. Index values are stored unchanged and stay relative to the draw's
// own vertices: with firstVertex 8, index 0 means vertices_[8], because draw() hands out a subspan
// starting there.
void FrameDrawList::keep(Draw& d, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  d.firstVertex = static_cast<uint32_t>(vertices_.size());
  d.vertexCount = static_cast<uint32_t>(vertices.size());
  d.firstIndex = static_cast<uint32_t>(indices_.size());
  d.indexCount = static_cast<uint32_t>(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  draws_.push_back(d);
}

bool FrameDrawList::fill(const SDL_Rect& r, SDL_Color colour, int depth) { return addFill(Kind::Fill, r, colour, depth); }

bool FrameDrawList::blendFill(const SDL_Rect& r, SDL_Color colour, int depth) {
  return addFill(Kind::BlendFill, r, colour, depth);
}

bool FrameDrawList::addFill(Kind kind, const SDL_Rect& r, SDL_Color colour, int depth) {
  Draw d;
  d.kind = kind;
  d.rect = r;
  d.colour = colour;
  d.depth = depth;
  d.rowLo = r.y;
  d.rowHi = r.y + r.h;
  return add(d);
}

bool FrameDrawList::cover(const SDL_Rect& r, int depth) {
  Draw d;
  d.kind = Kind::Cover;
  d.rect = r;
  d.depth = depth;
  d.rowLo = r.y;
  d.rowHi = r.y + r.h;
  if (!add(d)) return false;
  covers_ = true;
  return true;
}

bool FrameDrawList::coverPicture(const PixelBands& bands, int x, int y, bool mirroredX, bool mirroredY, int depth) {
  Draw d;
  d.kind = Kind::CoverPicture;
  d.bands = &bands;
  d.x = x;
  d.y = y;
  d.mirroredX = mirroredX;
  d.mirroredY = mirroredY;
  d.depth = depth;
  d.rowLo = y;
  d.rowHi = y + bands.height();
  if (!add(d)) return false;
  covers_ = true;
  return true;
}

void FrameDrawList::draw(SoftwareFrame& frame) const {
  const int depth = frame.depth();
  const int firstRow = frame.firstRow(), endRow = frame.endRow();
  for (const Draw& d : draws_) {
    if (d.rowHi <= firstRow || d.rowLo >= endRow) continue;
    frame.setDepth(d.depth);
    switch (d.kind) {
      case Kind::Picture:
        frame.drawPicture(d.pixels, d.packed, *d.bands, d.x, d.y, d.mirroredX, d.mirroredY, d.rect, d.colour);
        break;
      case Kind::Triangles:
        frame.drawTriangles(d.pixels, d.texW, d.texH, std::span(vertices_).subspan(d.firstVertex, d.vertexCount),
                            std::span(indices_).subspan(d.firstIndex, d.indexCount), d.rect);
        break;
      case Kind::Fill:
        frame.fill(d.rect.x, d.rect.y, d.rect.x + d.rect.w, d.rect.y + d.rect.h, d.colour);
        break;
      case Kind::BlendFill:
        frame.blendFill(d.rect.x, d.rect.y, d.rect.x + d.rect.w, d.rect.y + d.rect.h, d.colour);
        break;
      case Kind::Cover:
        frame.cover(d.rect.x, d.rect.y, d.rect.x + d.rect.w, d.rect.y + d.rect.h, d.depth);
        break;
      case Kind::CoverPicture:
        frame.coverPicture(*d.bands, d.x, d.y, d.mirroredX, d.mirroredY);
        break;
      case Kind::Geometry:
        // Drawn whole, whatever the cover marks say: a later draw paints what they hide.
        if (SDL_Surface* s = frame.surface())
          canvas_geometry::draw(*s, d.picture, std::span(vertices_).subspan(d.firstVertex, d.vertexCount),
                                std::span(indices_).subspan(d.firstIndex, d.indexCount), frame.firstRow(), frame.endRow());
        break;
    }
  }
  frame.setDepth(depth);
}

// Clearing a vector keeps its capacity, so the next recording has the same room without a heap
// call. covers_ is reset too, or a later list without covers would still report one.
void FrameDrawList::clear() {
  draws_.clear();
  vertices_.clear();
  indices_.clear();
  covers_ = false;
}

}  // namespace dv
