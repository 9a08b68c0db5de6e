#pragma once
// The app store a build targets; its game service gives the sign-in, the leaderboard and the
// cloud copy of the save file, and its advert network the rewarded videos.
#include <optional>
#include <string_view>

#include "services/ServiceKeys.h"

namespace dv {

enum class Store : int { None = 0, Google = 1, Huawei = 2 };

inline const char* storeName(Store s) {
  switch (s) {
    case Store::Google: return keys::stores::google;
    case Store::Huawei: return keys::stores::huawei;
    default: return keys::stores::none;
  }
}

inline std::optional<Store> storeFromName(std::string_view name) {
  if (name == keys::stores::none) return Store::None;
  if (name == keys::stores::google) return Store::Google;
  if (name == keys::stores::huawei) return Store::Huawei;
  return std::nullopt;
}

}  // namespace dv
