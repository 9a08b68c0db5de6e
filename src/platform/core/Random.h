#pragma once
// The engine's seeded uniform random generator. Both ends of a range are included.
#include <cstdint>

namespace dv::random {

void seed(uint64_t s);
int range(int minInclusive, int maxInclusive);
float range(float minInclusive, float maxInclusive);
/// 0..1 inclusive.
float value();

}  // namespace dv::random
