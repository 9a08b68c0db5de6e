#pragma once
// What a rewarded advert is shown for; the purpose decides its reward, close and failure.
namespace dv {

enum class AdvertPurpose : int { Flipped = 0, Fuel = 1, NextLevel = 2, ReturnToGarage = 3, Restart = 4, Rewarded = 5, DailyReward = 6 };

inline const char* advertPurposeName(AdvertPurpose t) {
  switch (t) {
    case AdvertPurpose::Flipped: return "dead";
    case AdvertPurpose::Fuel: return "feul";
    case AdvertPurpose::NextLevel: return "nextlevel";
    case AdvertPurpose::ReturnToGarage: return "ReturnToGarage";
    case AdvertPurpose::Restart: return "restart";
    case AdvertPurpose::Rewarded: return "rewared";
    case AdvertPurpose::DailyReward: return "DailyReward";
  }
  return "unknown";
}

}  // namespace dv
