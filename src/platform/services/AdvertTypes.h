#pragma once
// What the advert clients report: a reward and an error with its code.
#include <string>

namespace dv::stores {

enum class AdErrorCode : int {
  InternalError = 0,
  InvalidRequest = 1,
  NetworkError = 2,
  NoFill = 3,
  NotReady = 4,
  ShowFailed = 5,
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  int number() const { return static_cast<int>(code); }
};

struct AdReward {
  std::string type = "reward";
  int amount = 1;
};

}  // namespace dv::stores
