// The benchmark binary's own malloc, calloc, realloc and free (forwarding to the C library's
// allocator with a count) and global operator new and delete on top of them. operator new
// counts through malloc, so each allocation is counted once.
#include "AllocationCounter.h"

#include <cstdio>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough: each add is still exact, and no other memory is published through this
// count.
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};
std::atomic<int> g_traceLeft{0};
// The trace itself may allocate, which would come back through malloc into trace() and recurse.
// The flag is per thread, so one thread writing its stack does not hide the allocations of
// another.
thread_local bool t_inTrace = false;

void trace(std::size_t size) {
  // The order of the tests matters: the budget is spent only when tracing is on and the call is
  // not nested. With a limit of 2, fetch_sub yields 2 and then 1, which are both traced; the third
  // call gets 0 and returns.
  if (!g_trace.load(std::memory_order_relaxed) || t_inTrace || g_traceLeft.fetch_sub(1) <= 0) return;
  t_inTrace = true;
  void* frames[24];
  int n = backtrace(frames, 24);
  char line[64];
  int len = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
  // Written from a stack buffer straight to descriptor 2, as backtrace_symbols_fd does below, so
  // no stdio buffer or heap block is needed.
  if (len > 0) (void)!write(2, line, static_cast<size_t>(len));
  backtrace_symbols_fd(frames, n, 2);
  t_inTrace = false;
}

void* allocate(std::size_t size) {
  // malloc(0) may return null, which would read as failure here, while operator new must give a
  // distinct pointer even for size 0.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as C11 asks of aligned_alloc: 40 bytes at 32 give 71
  // / 32 * 32 = 64. Size 0 stays 0 and takes one whole alignment unit instead.
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

extern "C" {
// glibc's own entry points. Forwarding to them needs no dlsym lookup, which could allocate and
// re-enter malloc.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  trace(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  trace(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  trace(size);
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  trace(size);
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  trace(size);
  void* p = __libc_memalign(align, size);
  // The error is the return value, as POSIX has it, and *out is left untouched.
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace dv::bench {
uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void traceAllocations(bool on, int limit) {
  if (on) {
    // backtrace() loads its unwinder on first use; do that before tracing starts.
    void* frames[2];
    backtrace(frames, 2);
  }
  // The limit goes in before the switch, so tracing starts on the new budget and not on a leftover
  // count.
  g_traceLeft = limit;
  g_trace = on;
}
}  // namespace dv::bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function ends the program, so bad_alloc becomes null here.
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
// Plain, array, sized and aligned forms can all end in free, because both allocate() and
// allocateAligned() take their blocks from the C allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
