#include "platform/render/FrameBands.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dv {

namespace {
// The keeping thread stores how many draws the list holds every few draws: each store takes
// the line from the threads that read it.
constexpr uint32_t kDrawsPerAnnounce = 4;
// Draws published since the sleeping threads were last woken before they are woken again.
constexpr uint32_t kDrawsPerWake = 1;
// While the list is kept, a thread that caught up with its own bands takes another's band
// only when it is this many draws behind: a band moved for a draw or two costs its rows'
// trip between caches for little.
constexpr uint32_t kStealBehind = 4;
// How long a thread that caught up spins for the next draw before it sleeps: longer than the
// keeping thread takes for a few renderers, far shorter than a frame.
constexpr auto kSpin = std::chrono::microseconds(100);

void relax() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}
}  // namespace

FrameBands::FrameBands(WorkerPool* pool, int bands)
    : pool_(pool), bands_(static_cast<size_t>(std::max(1, bands))), progress_(new Progress[bands_.size()]) {}

FrameBands::~FrameBands() { finish(); }

int FrameBands::bandsFor(const WorkerPool* pool) { return pool && pool->threads() > 0 ? 6 * (pool->threads() + 1) : 1; }

void FrameBands::draw(SoftwareFrame& frame, const FrameDrawList& list) {
  publish(frame, list);
  finish();
}

void FrameBands::start(SoftwareFrame& frame, const FrameDrawList& list) {
  frame_ = &frame;
  list_ = &list;
  active_ = std::min(bands(), frame.height());
  for (int i = 0; i < active_; ++i) {
    const int y0 = frame.height() * i / active_, y1 = frame.height() * (i + 1) / active_;
    bands_[static_cast<size_t>(i)].viewBand(frame, y0, y1);
    progress_[i].drawn.store(0, std::memory_order_relaxed);
    progress_[i].held.store(false, std::memory_order_relaxed);
  }
  published_.store(0, std::memory_order_relaxed);
  wokenAt_ = 0;
  announced_ = 0;
  streaming_ = pool_ && pool_->threads() > 0 && active_ > 1;
  // Each of the pool's threads keeps to its share of the bands while the list is kept.
  if (streaming_) pool_->start(pool_->threads(), [](void* self, int i) {
    auto* b = static_cast<FrameBands*>(self);
    const int threads = b->pool_->threads(), first = b->active_ * i / threads;
    b->drawPublished(first, b->active_ * (i + 1) / threads - first);
  }, this);
}

void FrameBands::publish(SoftwareFrame& frame, const FrameDrawList& list) {
  if (!frame.attached()) return;
  if (!list_) start(frame, list);
  // A few draws at a time: each store takes the line from the threads that read it.
  const auto count = static_cast<uint32_t>(list.size());
  if (streaming_ && count - announced_ >= kDrawsPerAnnounce) announce(count, false);
}

void FrameBands::announce(uint32_t word, bool always) {
  const uint32_t count = word & ~kClosed;
  announced_ = count;
  published_.store(word, std::memory_order_release);
  // The closed list wakes every sleeper. A draw published before may miss a thread just going
  // to sleep (the count of sleepers is read without the mutex), which then draws it when the
  // list is closed.
  if (always || (sleeping_.load(std::memory_order_relaxed) > 0 && count - wokenAt_ >= kDrawsPerWake)) {
    wokenAt_ = count;
    wakeSleepers();
  }
}

void FrameBands::finish() {
  if (!list_) return;
  const uint32_t count = static_cast<uint32_t>(list_->size());
  if (streaming_) {
    announce(count | kClosed, true);
    drawPublished(0, 0);
    pool_->finish();
  } else {
    for (int i = 0; i < active_; ++i) list_->draw(bands_[static_cast<size_t>(i)], 0, count);
  }
  // The marks the bands made stand for the rest of the frame (a list drawn again before it
  // is shown), and are cleared with the frame's next start.
  if (list_->covers()) frame_->markedByBands();
  list_ = nullptr;
  frame_ = nullptr;
  streaming_ = false;
}

void FrameBands::drawPublished(int first, int own) {
  for (;;) {
    const uint32_t word = published_.load(std::memory_order_acquire);
    const uint32_t count = word & ~kClosed;
    bool drew = false;
    for (int k = 0; k < active_; ++k) {
      const int i = (first + k) % active_;
      Progress& p = progress_[i];
      const uint32_t behind = count - std::min(count, p.drawn.load(std::memory_order_relaxed));
      if (behind == 0 || (k >= own && !(word & kClosed) && behind < kStealBehind)) continue;
      if (p.held.exchange(true, std::memory_order_acquire)) continue;
      // Held: what the band's last holder drew, and the rows it drew, are this thread's now.
      const uint32_t from = p.drawn.load(std::memory_order_relaxed);
      if (from < count) {
        list_->draw(bands_[static_cast<size_t>(i)], from, count);
        p.drawn.store(count, std::memory_order_relaxed);
        drew = true;
      }
      p.held.store(false, std::memory_order_release);
    }
    if (drew) continue;
    // Nothing left that no other thread holds: a holder looks again after letting its band go.
    if (word & kClosed) return;
    awaitChange(word);
  }
}

void FrameBands::awaitChange(uint32_t word) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int spins = 1;; ++spins) {
    if (published_.load(std::memory_order_acquire) != word) return;
    relax();
    if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
  }
  // Under the mutex the keeping thread takes after storing a new word: either this sees the
  // word or it waits before the keeping thread wakes it.
  std::unique_lock lock(sleepMutex_);
  sleeping_.fetch_add(1, std::memory_order_relaxed);
  wake_.wait(lock, [&] { return published_.load(std::memory_order_acquire) != word; });
  sleeping_.fetch_sub(1, std::memory_order_relaxed);
}

void FrameBands::wakeSleepers() {
  { std::lock_guard lock(sleepMutex_); }
  wake_.notify_all();
}

}  // namespace dv
