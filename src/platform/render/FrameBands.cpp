#include "platform/render/FrameBands.h"

#include <algorithm>

namespace dv {

namespace {
// How much of a block's expected cost each new frame replaces: the bands follow the crowd
// down the road within a few frames without jumping about on one frame's hiccup.
constexpr float kLearnRate = 0.5f;
}  // namespace

FrameBands::FrameBands(WorkerPool* pool, int bands)
    : pool_(pool),
      bands_(static_cast<size_t>(std::max(1, bands))),
      cuts_(bands_.size() + 1),
      order_(bands_.size()),
      took_(bands_.size()),
      cost_(bands_.size()) {}

// The calling thread counts too: three pool threads give 2 * (3 + 1) = 8 bands.
int FrameBands::bandsFor(const WorkerPool* pool) { return pool && pool->threads() > 0 ? 2 * (pool->threads() + 1) : 1; }

void FrameBands::balance(std::span<const float> blockCost, int rows, std::span<int> cuts) {
  const int n = static_cast<int>(cuts.size()) - 1;
  const int blocks = static_cast<int>(blockCost.size());
  if (n < 1) return;
  cuts[0] = 0;
  cuts[static_cast<size_t>(n)] = rows;
  auto cost = [&](int b) { return static_cast<double>(std::max(0.0f, blockCost[static_cast<size_t>(b)])); };
  double total = 0;
  for (int b = 0; b < blocks; ++b) total += cost(b);
  // Nothing learnt yet, or too few blocks: bands of equal rows.
  if (!(total > 0) || blocks < n) {
    for (int i = 1; i < n; ++i) cuts[static_cast<size_t>(i)] = rows * i / n;
    return;
  }
  // Each cut at the block edge nearest to where the cost above it reaches the band's share,
  // leaving at least a block to this band and to each one below it.
  int edge = 0;        // blocks above the cut being placed
  double above = 0;    // their cost
  for (int i = 1; i < n; ++i) {
    const double share = total * i / n;
    const int lo = edge + 1, hi = blocks - (n - i);
    while (edge < lo) above += cost(edge++);
    while (edge < hi && above < share) above += cost(edge++);
    if (edge - 1 >= lo && share - (above - cost(edge - 1)) < above - share) above -= cost(--edge);
    cuts[static_cast<size_t>(i)] = edge * kBlockRows;
  }
}

void FrameBands::expectBlockCosts(int rows, std::span<const float> blockCost) {
  rowsLearnt_ = rows;
  blockCost_.assign(static_cast<size_t>((rows + kBlockRows - 1) / kBlockRows), 0.0f);
  std::copy_n(blockCost.begin(), std::min(blockCost.size(), blockCost_.size()), blockCost_.begin());
}

void FrameBands::cut(int rows, int n) {
  const int blocks = (rows + kBlockRows - 1) / kBlockRows;
  if (rows != rowsLearnt_) {
    // A new size: nothing learnt of it (room for it is made here, once).
    blockCost_.assign(static_cast<size_t>(blocks), 0.0f);
    rowsLearnt_ = rows;
  }
  cutCount_ = static_cast<size_t>(n) + 1;
  balance(blockCost_, rows, std::span<int>(cuts_.data(), cutCount_));
  // Costliest first, by what each band's blocks are expected to cost.
  for (int i = 0; i < n; ++i) order_[static_cast<size_t>(i)] = i;
  auto expected = [&](int band) {
    float sum = 0;
    for (int b = cuts_[static_cast<size_t>(band)] / kBlockRows, e = (cuts_[static_cast<size_t>(band) + 1] + kBlockRows - 1) / kBlockRows;
         b < e && b < blocks; ++b)
      sum += blockCost_[static_cast<size_t>(b)];
    return sum;
  };
  // An insertion sort, stable and without the heap: a few dozen bands at most.
  cost_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cost_[static_cast<size_t>(i)] = expected(i);
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && cost_[static_cast<size_t>(order_[static_cast<size_t>(j)])] > cost_[static_cast<size_t>(order_[static_cast<size_t>(j - 1)])]; --j)
      std::swap(order_[static_cast<size_t>(j)], order_[static_cast<size_t>(j - 1)]);
}

void FrameBands::learn(int n) {
  // Each band's time spread evenly over its rows, blended into what the blocks cost before.
  for (int i = 0; i < n; ++i) {
    const int y0 = cuts_[static_cast<size_t>(i)], y1 = cuts_[static_cast<size_t>(i) + 1];
    if (y1 <= y0) continue;
    const float perRow = std::chrono::duration<float, std::micro>(took_[static_cast<size_t>(i)]).count() / static_cast<float>(y1 - y0);
    for (int b = y0 / kBlockRows; b * kBlockRows < y1 && b < static_cast<int>(blockCost_.size()); ++b) {
      const int r0 = std::max(y0, b * kBlockRows), r1 = std::min(y1, (b + 1) * kBlockRows);
      const float seen = perRow * static_cast<float>(r1 - r0);
      float& c = blockCost_[static_cast<size_t>(b)];
      c = c > 0 ? c + (seen - c) * kLearnRate : seen;
    }
  }
}

void FrameBands::draw(SoftwareFrame& frame, const FrameDrawList& list) {
  if (list.empty() || !frame.attached()) return;
  if (list.covers()) frame.expectCover();
  const int n = std::min(bands(), frame.height());
  cut(frame.height(), n);
  for (int i = 0; i < n; ++i) bands_[static_cast<size_t>(i)].viewBand(frame, cuts_[static_cast<size_t>(i)], cuts_[static_cast<size_t>(i) + 1]);
  auto band = [&](int k) {
    const int i = order_[static_cast<size_t>(k)];
    const auto start = std::chrono::steady_clock::now();
    list.draw(bands_[static_cast<size_t>(i)]);
    took_[static_cast<size_t>(i)] = std::chrono::steady_clock::now() - start;
  };
  if (pool_)
    pool_->run(n, band);
  else
    for (int i = 0; i < n; ++i) band(i);
  if (n > 1) learn(n);
}

}  // namespace dv
