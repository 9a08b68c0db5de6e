#include "platform/render/PixelBands.h"

#include <algorithm>

namespace dv {

namespace {
enum class RowKind { Clear, Opaque, Mixed };
}

SDL_Rect PixelBands::filled() const {
  if (bands_.empty()) return SDL_Rect{0, 0, 0, 0};
  int x0 = width_, x1 = 0;
  for (const Band& b : bands_) {
    x0 = std::min(x0, b.x0);
    x1 = std::max(x1, b.x1);
  }
  return SDL_Rect{x0, bands_.front().y0, x1 - x0, bands_.back().y1 - bands_.front().y0};
}

void PixelBands::reserveRows(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Two runs in a row are apart by a clear stretch or an opaque run of kMinRun pixels or
  // more, so a row holds at most one run for each kMinRun + 1 pixels, twice, and one more.
  const size_t runsPerRow = 2 * (static_cast<size_t>(width) / (kMinRun + 1) + 1) + 1;
  bands_.reserve(static_cast<size_t>(height));
  rowStart_.reserve(static_cast<size_t>(height) + 1);
  runs_.reserve(runsPerRow * static_cast<size_t>(height));
}

void PixelBands::whole(int width, int height) {
  width_ = width;
  height_ = height;
  bands_.clear();
  runs_.clear();
  rowStart_.assign(static_cast<size_t>(std::max(0, height)) + 1, 0);
  if (width > 0 && height > 0) {
    bands_.push_back({0, height, 0, width, false});
    for (int y = 0; y < height; ++y) {
      runs_.push_back({0, static_cast<uint16_t>(std::min(width, 65535)), 0, false, false});
      rowStart_[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(runs_.size());
    }
  }
  placeRuns();
}

void PixelBands::placeRuns() {
  packed_ = 0;
  for (Run& r : runs_)
    if (!r.solid) {
      r.value = static_cast<Uint32>(packed_);
      packed_ += static_cast<size_t>(r.x1 - r.x0);
    }
  opaqueRow0_ = opaqueRow1_ = 0;
  for (int y = 0; y + 1 < static_cast<int>(rowStart_.size()); ++y)
    for (const Run& r : runs(y))
      if (r.opaque) {
        if (opaqueRow1_ == 0) opaqueRow0_ = y;
        opaqueRow1_ = y + 1;
        break;
      }
}

namespace {
// Cuts one row (32-bit pixels, alpha in the byte at alphaShift) into runs: long opaque
// stretches on their own, long clear ones left out, the rest mixed; then takes the long
// stretches of one colour out of those as solid runs.
void rowRuns(const Uint32* pixels, int alphaShift, int w, bool cutSolid, std::vector<PixelBands::Run>& out) {
  const size_t first = out.size();  // the row's runs start here
  auto alpha = [&](int x) { return static_cast<Uint8>(pixels[x] >> alphaShift); };
  auto push = [&](int x0, int x1, bool opaque) {
    if (!opaque && out.size() > first && !out.back().opaque && x0 - out.back().x1 < PixelBands::kMinRun) {
      out.back().x1 = static_cast<uint16_t>(x1);  // a short gap is blended over
      return;
    }
    out.push_back({static_cast<uint16_t>(x0), static_cast<uint16_t>(x1), 0, opaque, false});
  };
  for (int x = 0; x < w;) {
    Uint8 a = alpha(x);
    int e = x + 1;
    if (a == 0) {
      while (e < w && alpha(e) == 0) ++e;
    } else if (a == 255) {
      while (e < w && alpha(e) == 255) ++e;
      if (e - x >= PixelBands::kMinRun) {
        push(x, e, true);
        x = e;
        continue;
      }
      push(x, e, false);
    } else {
      while (e < w && alpha(e) != 0 && alpha(e) != 255) ++e;
      push(x, e, false);
    }
    x = e;
  }
  if (!cutSolid) return;
  // Solid stretches: the row's runs are split around them, the new runs made after the
  // old ones and then moved down over them. Many rows have none.
  const size_t last = out.size();
  auto sameUntil = [&](int x, int end) {
    int e = x + 1;
    while (e < end && pixels[e] == pixels[x]) ++e;
    return e;
  };
  bool anySolid = false;
  for (size_t i = first; i < last && !anySolid; ++i)
    for (int x = out[i].x0, e; x < out[i].x1 && !anySolid; x = e) {
      e = sameUntil(x, out[i].x1);
      anySolid = e - x >= PixelBands::kMinSolidRun;
    }
  if (!anySolid) return;
  for (size_t i = first; i < last; ++i) {
    const PixelBands::Run r = out[i];  // pushing may move the runs
    int start = r.x0;  // the start of the part not pushed yet
    for (int x = r.x0, e; x < r.x1; x = e) {
      e = sameUntil(x, r.x1);
      if (e - x < PixelBands::kMinSolidRun) continue;
      if (start < x) out.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x), 0, r.opaque, false});
      out.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(e), pixels[x], alpha(x) == 255, true});
      start = e;
    }
    if (start < r.x1) out.push_back({static_cast<uint16_t>(start), r.x1, 0, r.opaque, false});
  }
  out.erase(out.begin() + static_cast<ptrdiff_t>(first), out.begin() + static_cast<ptrdiff_t>(last));
}
}  // namespace

void PixelBands::analyse(const SDL_Surface& s, int minOpaqueRows, SolidRuns solid) {
  width_ = s.w;
  height_ = s.h;
  bands_.clear();
  if (s.w <= 0 || s.h <= 0 || s.w > 65535 || s.format->BytesPerPixel != 4) {
    whole(s.w, s.h);
    return;
  }
  const int alphaByte = s.format->Ashift / 8;
  struct Row { RowKind kind; int x0, x1; };
  // Kept per thread: pictures drawn again (pieces of ground) read their rows without a heap call.
  thread_local std::vector<Row> rows;
  rows.assign(static_cast<size_t>(s.h), Row{});
  const auto* base = static_cast<const Uint8*>(s.pixels);
  runs_.clear();
  rowStart_.assign(static_cast<size_t>(s.h) + 1, 0);
  for (int y = 0; y < s.h; ++y) {
    rowRuns(reinterpret_cast<const Uint32*>(base + y * s.pitch), s.format->Ashift, s.w, solid == SolidRuns::Cut, runs_);
    rowStart_[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(runs_.size());
  }
  placeRuns();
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
