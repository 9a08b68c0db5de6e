#pragma once
// The app store a build targets; its game service gives the sign-in, the leaderboard and the
// cloud copy of the save file, and its advert network the rewarded videos.
#include <optional>
#include <string_view>

namespace dv {

enum class Store : int { None = 0, Google = 1, Huawei = 2 };

inline const char* storeName(Store s) {
  switch (s) {
    case Store::Google: return "Google";
    case Store::Huawei: return "Huwaui";
    default: return "None";
  }
}

inline std::optional<Store> storeFromName(std::string_view name) {
  if (name == "None") return Store::None;
  if (name == "Google") return Store::Google;
  if (name == "Huwaui") return Store::Huawei;
  return std::nullopt;
}

}  // namespace dv
