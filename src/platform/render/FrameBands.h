#pragma once
// A frame's draw list drawn by several cores at once, in bands of rows: each band runs the
// whole list in order, clipped to its rows, into the one frame. Rows are the frame's only
// unit of sharing (the cover marks are per row, and each band makes and reads those of its
// own rows as the list comes to them), so disjoint bands never touch the same pixel or mark
// and the frame comes out as drawn on one core. Each draw keeps its scratch on its own stack.
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/FrameDrawList.h"
#include "platform/render/SoftwareFrame.h"

namespace dv {

class FrameBands {
 public:
  /// Draws in this many bands on the pool's threads and the calling one (one band, or no
  /// pool: all on the calling thread).
  FrameBands(WorkerPool* pool, int bands);
  /// Bands for a pool: a few per thread taking part, so a core done with an easy band (the
  /// sky) takes another.
  static int bandsFor(const WorkerPool* pool);

  int bands() const { return static_cast<int>(bands_.size()); }
  /// Draws the list into the frame (attached) and returns when every band is drawn. No
  /// heap call once a frame of this width was drawn.
  void draw(SoftwareFrame& frame, const FrameDrawList& list);

 private:
  WorkerPool* pool_;
  std::vector<SoftwareFrame> bands_;
};

}  // namespace dv
