#include "platform/services/NetworkConditions.h"

namespace dv::stores {

namespace {
// A slow network stretches every call by this much.
constexpr double kSlowFactorMin = 6;
constexpr double kSlowFactorMax = 12;
// A flaky network: delays up to this many times the usual, and this share of failures.
constexpr double kFlakyStretch = 4;
constexpr double kFlakyFailure = 0.35;
}  // namespace

NetworkConditions::NetworkConditions(NetworkMode mode, uint64_t seed) : mode_(mode), random_(seed) {}

double NetworkConditions::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

bool NetworkConditions::chance(double p) { return std::bernoulli_distribution(p)(random_); }

CallOutcome NetworkConditions::call(double lo, double hi) {
  switch (mode_) {
    case NetworkMode::Ok:
      return {uniform(lo, hi), false};
    case NetworkMode::Offline:
      // No connection: the request gives up after about the usual round trip.
      return {uniform(lo, hi), true};
    case NetworkMode::Slow:
      return {uniform(lo, hi) * uniform(kSlowFactorMin, kSlowFactorMax), false};
    case NetworkMode::Flaky: {
      double delay = uniform(lo, hi * kFlakyStretch);
      return {delay, chance(kFlakyFailure)};
    }
  }
  return {lo, true};
}

}  // namespace dv::stores
