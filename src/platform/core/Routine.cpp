/*
 * Runs coroutines across frames by polling what each one waits for. A coroutine writes its wait
 * into its shared state and suspends; each pass of the scheduler compares the waits with the clock
 * and resumes the innermost coroutine of those that are over. Stopping a routine during a pass
 * only sets a flag, and its frame is destroyed once the pass has ended. Frames and states are
 * recycled through per-thread lists of blocks sized in steps of 64 bytes.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace dv {

namespace detail {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB are recycled; larger ones are rare
// The link is stored in the free block itself, so the lists need no memory of their own.
struct FreeBlock { FreeBlock* next; };
struct FreeLists {
  FreeBlock* heads[kClasses] = {};
  std::size_t counts[kClasses] = {};
  ~FreeLists() {
    for (FreeBlock*& h : heads)
      while (h) {
        FreeBlock* next = h->next;
        ::operator delete(h);
        h = next;
      }
  }
};
thread_local FreeLists t_free;
// Rounds up to 64-byte units: 64 bytes give class 1, 65 give class 2.
std::size_t classOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; }
}  // namespace

void* routineAlloc(std::size_t bytes) {
  std::size_t c = classOf(bytes);
  // Classes 1 to 63 are recycled, so 4032 bytes is the largest such size; 4033 gives class 64 and
  // goes straight to the heap.
  if (c == 0 || c >= kClasses) return ::operator new(bytes);
  if (FreeBlock* b = t_free.heads[c]) {
    t_free.heads[c] = b->next;
    --t_free.counts[c];
    return b;
  }
  // Takes the full size of the class, not just the bytes asked for, so the block can later serve
  // any request of that class.
  return ::operator new(c * kGranule);
}

void routineReserve(std::size_t largestBytes, std::size_t blocks) {
  for (std::size_t c = 1; c <= classOf(largestBytes) && c < kClasses; ++c)
    while (t_free.counts[c] < blocks) {
      auto* b = static_cast<FreeBlock*>(::operator new(c * kGranule));
      b->next = t_free.heads[c];
      t_free.heads[c] = b;
      ++t_free.counts[c];
    }
}

// The size must fall in the same class as at allocation, because it alone picks the list. The
// block joins the list of the thread that frees it.
void routineFree(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  std::size_t c = classOf(bytes);
  if (c == 0 || c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = t_free.heads[c];
  t_free.heads[c] = b;
  ++t_free.counts[c];
}
}  // namespace detail

bool WaitAwaiter::await_ready() const noexcept { return false; }

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
  RoutineState& s = *h.promise().state;
  const TimeState& t = Time::state();
  // In nested routines this is the inner one, so a pass resumes there and not at the root.
  s.leaf = h;
  s.wait = kind;
  s.frameStarted = t.frameCount;
  s.predicate = predicate;
  s.operation = operation;
  switch (kind) {
    // Stored as a moment, not a duration: waiting 0.5 at game time 10 gives 10.5.
    case WaitKind::GameSeconds: s.until = t.time + amount; break;
    case WaitKind::RealSeconds: s.until = t.unscaledTime + amount; break;
    default: s.until = 0; break;
  }
}

WaitAwaiter nextFrame() { return {WaitKind::NextFrame}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame}; }
WaitAwaiter waitSeconds(double s) { return {WaitKind::GameSeconds, s}; }
WaitAwaiter waitRealtime(double s) { return {WaitKind::RealSeconds, s}; }
WaitAwaiter waitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op) { return {WaitKind::Operation, 0, {}, std::move(op)}; }

RoutineScheduler::RoutineScheduler() {
  // Room for a busy level's routines (a ragdoll's fall, a toast, a pickup's flash...), so
  // the first crowd of them started in play takes nothing from the heap: their list, and
  // free frames of the sizes small routines have.
  entries_.reserve(kReservedRoutines);
  added_.reserve(kReservedRoutines);
  detail::routineReserve(kReservedFrameBytes, kReservedFrames);
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto state = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>{});
  // Must be set before the first resume, because the awaiters write to the state through the
  // promise.
  h.promise().state = state;
  state->leaf = h;
  state->leaf.resume();  // runs up to its first wait
  if (state->done || state->stopped) {
    // A finished coroutine stays suspended at its end, so its frame has to be destroyed here.
    h.destroy();
    state->done = true;
    return RoutineHandle(state);
  }
  Entry e{Ref<Component>(owner), owner, h, state};
  // During a pass, growing the main list could move the entry being worked on. New routines
  // therefore wait in a second list and are first tested in the next pass.
  if (resuming_)
    added_.push_back(std::move(e));
  else
    entries_.push_back(std::move(e));
  return RoutineHandle(state);
}

bool RoutineScheduler::ownerGone(const Entry& e) const {
  Component* c = e.owner.get();
  if (!c) return true;
  const GameObject& o = c->gameObject();
  return o.destroyed() || !o.activeInHierarchy();
}

void RoutineScheduler::resumeFrame() { resume(false); }
void RoutineScheduler::resumeEndOfFrame() { resume(true); }

void RoutineScheduler::resume(bool endOfFrame) {
  resuming_ = true;
  const TimeState& t = Time::state();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    RoutineState& s = *e.state;
    if (s.done || s.stopped) continue;
    if (ownerGone(e)) {
      // Switching the owner off ends the routine for good; it does not continue when the object is
      // switched on again.
      s.stopped = true;
      continue;
    }
    bool ready = false;
    switch (s.wait) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      // A wait recorded in frame 7 is over from frame 8, however many passes frame 7 still has.
      case WaitKind::NextFrame: ready = !endOfFrame && t.frameCount > s.frameStarted; break;
      case WaitKind::GameSeconds: ready = !endOfFrame && t.time >= s.until; break;
      case WaitKind::RealSeconds: ready = !endOfFrame && t.unscaledTime >= s.until; break;
      case WaitKind::Until: ready = !endOfFrame && (!s.predicate || s.predicate()); break;
      case WaitKind::Operation: ready = !endOfFrame && (!s.operation || s.operation->isDone()); break;
      case WaitKind::None: ready = !endOfFrame; break;
    }
    if (!ready) continue;
    // Cleared before resuming, since the coroutine may record its next wait during the call.
    s.wait = WaitKind::None;
    s.leaf.resume();
  }
  resuming_ = false;
  // Drop finished and stopped routines (destroying their frames), then add new ones.
  for (auto& e : entries_) {
    if (e.state->done || e.state->stopped) {
      // A routine may stop itself while it runs, so frames are destroyed only after the loop.
      // Destroying the root also frees the routines it awaits, whose Routine objects live in its
      // frame.
      if (e.root) e.root.destroy();
      e.root = {};
      e.state->done = true;
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.root; }),
                 entries_.end());
  for (auto& e : added_) entries_.push_back(std::move(e));
  added_.clear();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e.ownerRaw == owner) e.state->stopped = true;
  for (auto& e : added_)
    if (e.ownerRaw == owner) e.state->stopped = true;
  // During a pass the flags are enough: the sweep at its end removes the main list's entries, and
  // those still waiting to be added go in the next one.
  if (!resuming_) {
    for (auto& e : entries_) {
      if (e.state->stopped && e.root) {
        e.root.destroy();
        e.root = {};
      }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.root; }),
                   entries_.end());
  }
}

// Destroys the frames at once, so it must not be called from inside a running routine.
void RoutineScheduler::clear() {
  for (auto& e : entries_)
    if (e.root) e.root.destroy();
  for (auto& e : added_)
    if (e.root) e.root.destroy();
  entries_.clear();
  added_.clear();
}

}  // namespace dv
