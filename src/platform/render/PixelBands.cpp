#include "platform/render/PixelBands.h"

#include <algorithm>

namespace dv {

namespace {
enum class RowKind { Clear, Opaque, Mixed };
}

void PixelBands::whole(int width, int height) {
  width_ = width;
  height_ = height;
  bands_.clear();
  if (width > 0 && height > 0) bands_.push_back({0, height, 0, width, false});
}

void PixelBands::analyse(const SDL_Surface& s, int minOpaqueRows) {
  width_ = s.w;
  height_ = s.h;
  bands_.clear();
  if (s.w <= 0 || s.h <= 0 || s.format->BytesPerPixel != 4) {
    whole(s.w, s.h);
    return;
  }
  const int alphaByte = s.format->Ashift / 8;
  struct Row { RowKind kind; int x0, x1; };
  // Kept per thread: pictures drawn again (pieces of ground) read their rows without a heap call.
  thread_local std::vector<Row> rows;
  rows.assign(static_cast<size_t>(s.h), Row{});
  const auto* base = static_cast<const Uint8*>(s.pixels);
  for (int y = 0; y < s.h; ++y) {
    const Uint8* p = base + y * s.pitch + alphaByte;
    int x0 = s.w, x1 = 0;
    bool allOpaque = true;
    for (int x = 0; x < s.w; ++x) {
      Uint8 a = p[x * 4];
      if (a != 255) allOpaque = false;
      if (a != 0) {
        x0 = std::min(x0, x);
        x1 = x + 1;
      }
    }
    rows[static_cast<size_t>(y)] = x1 == 0 ? Row{RowKind::Clear, 0, 0}
                                            : Row{allOpaque ? RowKind::Opaque : RowKind::Mixed, x0, x1};
  }
  // Short opaque runs are drawn blended with their neighbours.
  for (int y = 0; y < s.h;) {
    int e = y;
    while (e < s.h && rows[static_cast<size_t>(e)].kind == RowKind::Opaque) ++e;
    if (e > y && e - y < minOpaqueRows)
      for (int k = y; k < e; ++k) rows[static_cast<size_t>(k)].kind = RowKind::Mixed;
    y = e > y ? e : y + 1;
  }
  for (int y = 0; y < s.h;) {
    RowKind k = rows[static_cast<size_t>(y)].kind;
    int e = y;
    int x0 = s.w, x1 = 0;
    while (e < s.h && rows[static_cast<size_t>(e)].kind == k) {
      x0 = std::min(x0, rows[static_cast<size_t>(e)].x0);
      x1 = std::max(x1, rows[static_cast<size_t>(e)].x1);
      ++e;
    }
    if (k != RowKind::Clear) bands_.push_back({y, e, x0, x1, k == RowKind::Opaque});
    y = e;
  }
}

}  // namespace dv
