#pragma once
// What a rewarded advert is shown for; the purpose decides its reward, close and failure.
#include "services/ServiceKeys.h"

namespace dv {

enum class AdvertPurpose : int { Flipped = 0, Fuel = 1, NextLevel = 2, ReturnToGarage = 3, Restart = 4, Rewarded = 5, DailyReward = 6 };

inline const char* advertPurposeName(AdvertPurpose t) {
  switch (t) {
    case AdvertPurpose::Flipped: return keys::purposes::flipped;
    case AdvertPurpose::Fuel: return keys::purposes::fuel;
    case AdvertPurpose::NextLevel: return keys::purposes::nextLevel;
    case AdvertPurpose::ReturnToGarage: return keys::purposes::returnToGarage;
    case AdvertPurpose::Restart: return keys::purposes::restart;
    case AdvertPurpose::Rewarded: return keys::purposes::rewarded;
    case AdvertPurpose::DailyReward: return keys::purposes::dailyReward;
  }
  return keys::purposes::unknown;
}

}  // namespace dv
