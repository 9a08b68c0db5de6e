#pragma once
// The levels of the game: one world of kCount levels, scenes "Level1.1" to "Level1.45". The
// map, the garage, the level data and the level finish all count and name them with this.
#include <charconv>
#include <string>
#include <string_view>

namespace dv::levels {

inline constexpr int kCount = 45;
/// What every level scene name starts with; the level's number follows.
inline constexpr std::string_view kScenePrefix = "Level1.";

/// The scene name of level n ("Level1." + n).
inline std::string sceneName(int n) { return std::string(kScenePrefix) + std::to_string(n); }

/// The number of a level scene ("Level1.7" gives 7), or 0 for any other name or a number
/// outside 1..kCount.
inline int numberOf(std::string_view scene) {
  if (scene.substr(0, kScenePrefix.size()) != kScenePrefix) return 0;
  std::string_view digits = scene.substr(kScenePrefix.size());
  if (digits.empty() || digits.front() == '0') return 0;
  int n = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (err != std::errc{} || end != digits.data() + digits.size() || n < 1 || n > kCount) return 0;
  return n;
}

}  // namespace dv::levels
