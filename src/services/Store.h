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
    case Store::Google: return keys::stores::kGoogle;
    case Store::Huawei: return keys::stores::kHuawei;
    default: return keys::stores::kNone;
  }
}

inline std::optional<Store> storeFromName(std::string_view name) {
  if (name == keys::stores::kNone) return Store::None;
  if (name == keys::stores::kGoogle) return Store::Google;
  if (name == keys::stores::kHuawei) return Store::Huawei;
  return std::nullopt;
}

}  // namespace dv
