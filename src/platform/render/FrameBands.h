#pragma once
// A frame's draw list drawn by several cores at once, in bands of rows: each band runs the
// whole list in order, clipped to its rows, into the one frame. Rows are the frame's only
// unit of sharing (the cover marks are per row, and each band makes and reads those of its
// own rows as the list comes to them), so disjoint bands never touch the same pixel or mark
// and the frame comes out as drawn on one core. Each draw keeps its scratch on its own stack.
//
// A level's rows are far from equal work: the sky is a few plain fills, the road with the
// crowd, the car and the flying limbs is most of the frame. The bands are cut again before
// each frame so each is about as long to draw as the others, from how long the rows took in
// the frames before, and the longest are handed out first, so no core is left drawing the
// road alone while the others wait.
#include <chrono>
#include <span>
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
  /// heap call once a frame of this size was drawn.
  void draw(SoftwareFrame& frame, const FrameDrawList& list);
  /// The first row of each band of the last frame drawn, and its height after the last.
  std::span<const int> lastCuts() const { return {cuts_.data(), cutCount_}; }
  /// What each block of rows of a frame `rows` high is expected to cost, as if learnt from
  /// frames drawn before: the next frame of that height is cut by it.
  void expectBlockCosts(int rows, std::span<const float> blockCost);

  /// Rows in a block: bands are cut at blocks' edges, and a block's cost is what is learnt.
  static constexpr int kBlockRows = 8;
  /// Cuts `rows` rows into cuts.size() - 1 bands of whole blocks (the last block may be
  /// short), each about as costly as the others by the cost of each block, with at least one
  /// block each: cuts[0] = 0 and cuts.back() = rows. Needs as many blocks as bands.
  static void balance(std::span<const float> blockCost, int rows, std::span<int> cuts);

 private:
  void cut(int rows, int n);
  void learn(int n);

  WorkerPool* pool_;
  std::vector<SoftwareFrame> bands_;
  // Per band: its rows (cuts_[i] to cuts_[i + 1]), the order they are handed out in
  // (costliest first) and how long each took to draw in the last frame.
  std::vector<int> cuts_;
  size_t cutCount_ = 0;
  std::vector<int> order_;
  std::vector<std::chrono::steady_clock::duration> took_;
  std::vector<float> cost_;
  // Per block of rows of a frame of rowsLearnt_ rows: the time it is expected to take.
  std::vector<float> blockCost_;
  int rowsLearnt_ = 0;
};

}  // namespace dv
