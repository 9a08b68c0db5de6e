#pragma once
// A frame's draw list drawn by several cores at once, in bands of rows: each band runs the
// whole list in order, clipped to its rows, into the one frame. Rows are the frame's only
// unit of sharing (the cover marks are per row, and each band makes and reads those of its
// own rows as the list comes to them), so disjoint bands never touch the same pixel or mark
// and the frame comes out as drawn on one core. Each draw keeps its scratch on its own stack.
//
// The bands start while the list is still being kept: the keeping thread publishes how many
// draws the list holds after each one, and the pool's threads draw what is published, band
// by band, while the frame's renderers are still walked. A band is held by one thread at a
// time and taken by whichever is free, so a core that caught up takes a band another has not
// reached. When the frame is shown (finish) the calling thread draws what is left with them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/FrameDrawList.h"
#include "platform/render/SoftwareFrame.h"

namespace dv {

class FrameBands {
 public:
  /// Draws in this many bands on the pool's threads and the calling one (one band, or no
  /// pool: all on the calling thread, in finish).
  FrameBands(WorkerPool* pool, int bands);
  ~FrameBands();
  FrameBands(const FrameBands&) = delete;
  FrameBands& operator=(const FrameBands&) = delete;
  /// Bands for a pool: six per thread taking part, so a core done with an easy band (the
  /// sky) takes another, and what is left when the list is closed is cut fine.
  static int bandsFor(const WorkerPool* pool);

  int bands() const { return static_cast<int>(bands_.size()); }
  /// Draws the list into the frame (attached) and returns when every band is drawn. No
  /// heap call once a frame of this width was drawn.
  void draw(SoftwareFrame& frame, const FrameDrawList& list);

  /// The list holds draws for the frame (attached) up to its size now: the bands start on
  /// them at the first call, and draw them while more are kept. The list may grow (within
  /// its room, so what is published never moves) but not otherwise change, and the frame
  /// stays attached, until finish.
  void publish(SoftwareFrame& frame, const FrameDrawList& list);
  /// Whether draws were published and not finished.
  bool drawing() const { return list_ != nullptr; }
  /// No more draws: draws the rest (every draw of the list, when nothing was published) on
  /// the calling thread and the pool's, and returns when every band is done.
  void finish();

 private:
  // What each band has drawn, and whether a thread holds it: one cache line each.
  struct alignas(64) Progress {
    std::atomic<uint32_t> drawn{0};
    std::atomic<bool> held{false};
  };
  // The published word: draws kept so far, and kClosed once no more come.
  static constexpr uint32_t kClosed = 0x80000000u;
  // Sets the bands on the frame's rows and wakes the pool on them.
  void start(SoftwareFrame& frame, const FrameDrawList& list);
  // Stores the published word and wakes the threads that sleep on it (when `always`, or
  // when enough draws came since they were woken last).
  void announce(uint32_t word, bool always);
  // One thread's part: takes every band with draws it has not drawn, draws them, and waits
  // for more until the list is closed and no band is left. `first` is the band it looks
  // at first (a thread keeps to the same bands while it can: their rows stay in its cache).
  void drawPublished(int first, int own);
  // A thread that caught up: returns when the published word is no longer `word`, spinning
  // a little and then sleeping.
  void awaitChange(uint32_t word);
  // Wakes the threads asleep in awaitChange.
  void wakeSleepers();

  WorkerPool* pool_;
  std::vector<SoftwareFrame> bands_;
  std::unique_ptr<Progress[]> progress_;
  int active_ = 0;  // bands of the frame drawn now
  SoftwareFrame* frame_ = nullptr;
  const FrameDrawList* list_ = nullptr;
  // Each on a line of its own: the keeping thread stores the one, sleepers count on the
  // other, and the fields above are read by every band's thread at each draw.
  alignas(64) std::atomic<uint32_t> published_{0};
  alignas(64) std::atomic<int> sleeping_{0};
  std::mutex sleepMutex_;
  std::condition_variable wake_;  // a thread that caught up sleeps on it
  alignas(64) uint32_t announced_ = 0;  // the keeping thread's: the draws published so far
  uint32_t wokenAt_ = 0;  // the keeping thread's: the draws published when it last woke sleepers
  bool streaming_ = false;  // the pool's threads draw while the list is kept
};

}  // namespace dv
