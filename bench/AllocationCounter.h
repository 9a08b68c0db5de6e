#pragma once
// Heap allocations made by this program, counted by the replaced global operator new of
// the benchmark binary (AllocationCounter.cpp). Only dravolt-bench replaces it.
#include <cstdint>

namespace dv::bench {

/// Allocations since the program started.
uint64_t allocationCount();

/// While on, each allocation writes its call stack to stderr, up to `limit` of them: the way
/// to find who allocates in a frame that should not (dravolt-bench --trace-allocations).
void traceAllocations(bool on, int limit = 20);

}  // namespace dv::bench
