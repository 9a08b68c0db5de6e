#pragma once
// Shared bits of the fuzz targets: a loud check that survives release builds, and quiet logs.
#include <cstdio>
#include <cstdlib>

#define DV_FUZZ_CHECK(cond)                                                  \
  do {                                                                       \
    if (!(cond)) {                                                           \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)
