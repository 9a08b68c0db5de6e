#include "platform/core/Random.h"

#include <random>

namespace dv::random {

namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e(1);
  return e;
}
}  // namespace

void seed(uint64_t s) { engine().seed(s); }

int range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(engine());
}

float range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  // 24 bits of randomness over the closed interval, so both ends can come up.
  uint64_t bits = engine()() >> 40;
  return lo + (hi - lo) * (static_cast<float>(bits) / static_cast<float>((1u << 24) - 1));
}

float value() { return range(0.0f, 1.0f); }

}  // namespace dv::random
