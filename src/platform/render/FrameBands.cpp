/*
 * Splits a frame into bands of rows and replays the whole draw list into each, on the pool if
 * there is one.
 */
#include "platform/render/FrameBands.h"

#include <algorithm>

namespace dv {

FrameBands::FrameBands(WorkerPool* pool, int bands) : pool_(pool), bands_(static_cast<size_t>(std::max(1, bands))) {}

// The calling thread counts too: three pool threads give 2 * (3 + 1) = 8 bands.
int FrameBands::bandsFor(const WorkerPool* pool) { return pool && pool->threads() > 0 ? 2 * (pool->threads() + 1) : 1; }

void FrameBands::draw(SoftwareFrame& frame, const FrameDrawList& list) {
  if (list.empty() || !frame.attached()) return;
  if (list.covers()) frame.expectCover();
  const int n = std::min(bands(), frame.height());
  for (int i = 0; i < n; ++i) {
    // Neighbours share a rounded bound, so no row is missed or drawn twice: 10 rows in 4 bands
    // split at 2, 5 and 7.
    const int y0 = frame.height() * i / n, y1 = frame.height() * (i + 1) / n;
    bands_[static_cast<size_t>(i)].viewBand(frame, y0, y1);
  }
  auto band = [&](int i) { list.draw(bands_[static_cast<size_t>(i)]); };
  if (pool_)
    pool_->run(n, band);
  else
    for (int i = 0; i < n; ++i) band(i);
}

}  // namespace dv
