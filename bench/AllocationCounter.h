#pragma once
// Heap allocations made by this program, counted by the replaced global operator new of
// the benchmark binary (AllocationCounter.cpp). Only dravolt-bench replaces it.
#include <cstdint>

namespace dv::bench {

/// Allocations since the program started.
uint64_t allocationCount();

}  // namespace dv::bench
