#pragma once
// What a rewarded advert is shown for; the purpose decides its reward, close and failure.
#include <cstdint>

#include "services/ServiceKeys.h"

namespace dv {

enum class AdvertPurpose : int { Flipped = 0, Fuel = 1, NextLevel = 2, ReturnToGarage = 3, Restart = 4, Rewarded = 5, DailyReward = 6 };

/// What an advert network reports to the dispatcher (kept in run records by number).
enum class AdvertEvent : uint8_t { Opening = 0, Reward = 1, Closed = 2, Failed = 3 };

inline const char* advertPurposeName(AdvertPurpose t) {
  switch (t) {
    case AdvertPurpose::Flipped: return keys::purposes::kFlipped;
    case AdvertPurpose::Fuel: return keys::purposes::kFuel;
    case AdvertPurpose::NextLevel: return keys::purposes::kNextLevel;
    case AdvertPurpose::ReturnToGarage: return keys::purposes::kReturnToGarage;
    case AdvertPurpose::Restart: return keys::purposes::kRestart;
    case AdvertPurpose::Rewarded: return keys::purposes::kRewarded;
    case AdvertPurpose::DailyReward: return keys::purposes::kDailyReward;
  }
  return keys::purposes::kUnknown;
}

}  // namespace dv
