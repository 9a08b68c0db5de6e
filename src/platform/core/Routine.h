#pragma once
// Step routines: C++20 coroutines owned by a component that run across frames.
//
//   Routine fade(Text* t) {
//     co_await waitSeconds(0.5f);   // game time: stretches in slow motion, stops at time scale 0
//     co_await waitRealtime(0.3f);  // real time: runs while the game is paused
//     co_await nextFrame();         // resumes in the next frame, after update
//     co_await endOfFrame();        // resumes after this frame is drawn
//     co_await otherRoutine();      // runs another routine to its end
//     co_await op;                  // an AsyncOperation (a scene load) finishing
//   }
//   startRoutine(fade(text));
//
// A routine runs at once up to its first wait. It stops when its component's object is
// destroyed or switched off.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace dv {

class Component;
class AsyncOperation;

namespace detail {
// Routine frames and their shared state come from per-thread free lists, so starting a
// routine in a steady game (a muzzle flash every shot, toasts) does not touch the heap.
void* routineAlloc(std::size_t bytes);
void routineFree(void* p, std::size_t bytes) noexcept;
/// Keeps at least `blocks` free blocks of every size up to `largestBytes` on this thread's
/// lists (only what is missing is made, so calling it again costs nothing).
void routineReserve(std::size_t largestBytes, std::size_t blocks);

template <typename T>
struct RoutineAllocator {
  using value_type = T;
  RoutineAllocator() = default;
  template <typename U>
  RoutineAllocator(const RoutineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(routineAlloc(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { routineFree(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const RoutineAllocator<U>&) const { return true; }
};
}  // namespace detail

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Operation };

struct RoutineState {
  std::coroutine_handle<> leaf;   // the innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  long frameStarted = 0;
  bool done = false;
  bool stopped = false;
};

class Routine {
 public:
  struct promise_type {
    static void* operator new(std::size_t bytes) { return detail::routineAlloc(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { detail::routineFree(p, bytes); }
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.state->leaf = p.continuation;
          return p.continuation;
        }
        p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { reset(); }

  // Awaiting a routine from another routine runs it inside the caller's routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    auto& p = h_.promise();
    p.state = caller.promise().state;
    p.continuation = caller;
    p.state->leaf = h_;
    p.state->wait = WaitKind::None;
    return h_;
  }
  void await_resume() const noexcept {}

  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// Lets the starter of a routine see whether it is still running, or stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool running() const { return s_ && !s_->done && !s_->stopped; }
  void stop() { if (s_) s_->stopped = true; }

 private:
  std::shared_ptr<RoutineState> s_;
};

// Awaitables. Each one records its wait on the routine's state and suspends.
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter waitSeconds(double gameSeconds);
WaitAwaiter waitRealtime(double realSeconds);
WaitAwaiter waitUntil(std::function<bool()> predicate);
WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> operation);

/// Runs the routines of all scenes. Owned by the engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineHandle start(Component* owner, Routine routine);
  /// Resumes routines whose wait is over (not the end-of-frame ones).
  void resumeFrame();
  void resumeEndOfFrame();
  void stopOwnedBy(const Component* owner);
  size_t count() const { return entries_.size(); }
  void clear();

 private:
  struct Entry {
    Ref<Component> owner;
    const Component* ownerRaw;
    Routine::Handle root;
    std::shared_ptr<RoutineState> state;
  };
  static constexpr std::size_t kReservedRoutines = 256;
  static constexpr std::size_t kReservedFrameBytes = 512;
  static constexpr std::size_t kReservedFrames = 32;
  void resume(bool endOfFrame);
  bool ownerGone(const Entry& e) const;
  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  bool resuming_ = false;
};

}  // namespace dv
