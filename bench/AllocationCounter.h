#pragma once
// Heap allocations made by this program: every call of malloc, calloc and realloc (the
// benchmark binary interposes them, so SDL's, the C library's and operator new's calls all
// count) and of the replaced global operator new (AllocationCounter.cpp). Only
// dravolt-bench replaces them.
#include <cstdint>

namespace dv::bench {

/// Allocations since the program started.
uint64_t allocationCount();

/// While on, each allocation writes its call stack to stderr, up to `limit` of them: the way
/// to find who allocates in a frame that should not (dravolt-bench --trace-allocations).
void traceAllocations(bool on, int limit = 20);

}  // namespace dv::bench
