#pragma once
// The pretend network under the store and advert clients: how long a call takes and
// whether it fails, drawn from a seeded generator so that a headless run repeats. Used on
// the thread that makes the calls (the main thread).
#include <cstdint>
#include <random>

#include "platform/services/ServiceConfig.h"

namespace dv::stores {

struct CallOutcome {
  double delay = 0;  // seconds until the answer
  bool failed = false;
};

class NetworkConditions {
 public:
  NetworkConditions(NetworkMode mode, uint64_t seed);

  NetworkMode mode() const { return mode_; }
  void setMode(NetworkMode mode) { mode_ = mode; }

  /// A game-service request (sign-in, scores, saved games): a few hundred ms.
  CallOutcome serviceCall() { return call(0.2, 0.5); }
  /// Fetching an advert: about a second.
  CallOutcome advertLoad() { return call(0.7, 1.3); }

  /// Uniform in [lo, hi].
  double uniform(double lo, double hi);
  /// True with probability p.
  bool chance(double p);

 private:
  CallOutcome call(double lo, double hi);

  NetworkMode mode_;
  std::mt19937_64 random_;
};

}  // namespace dv::stores
