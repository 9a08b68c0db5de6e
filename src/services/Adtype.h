#pragma once
// What a rewarded advert is shown for; the purpose decides its reward, close and failure.
namespace dv {

enum class Adtype : int { dead = 0, feul = 1, nextlevel = 2, ReturnToGarage = 3, restart = 4, rewared = 5, DailyReward = 6 };

inline const char* adtypeName(Adtype t) {
  switch (t) {
    case Adtype::dead: return "dead";
    case Adtype::feul: return "feul";
    case Adtype::nextlevel: return "nextlevel";
    case Adtype::ReturnToGarage: return "ReturnToGarage";
    case Adtype::restart: return "restart";
    case Adtype::rewared: return "rewared";
    case Adtype::DailyReward: return "DailyReward";
  }
  return "unknown";
}

}  // namespace dv
