#pragma once
// The names the world's objects are known by outside the code: object tags the level and the
// car templates set, the messages the results panel sends, the report's event and field
// names and the analytics line of a missing scenery layer. The spellings are the ones the
// game has always used (the sword's tag "soward", the blast's "explostion"): saves, reports
// and templates depend on them byte for byte.
#include <string>

namespace dv {

namespace tags {
/// The car's body.
inline constexpr const char* kPlayer = "player";
/// The car's ram sword.
inline constexpr const char* kSword = "soward";
/// The finish gate.
inline constexpr const char* kGoal = "Goal";
/// A standing zombie and its ragdoll parts.
inline constexpr const char* kEnemy = "Enemy";
/// The short-lived blast trigger of an exploding barrel.
inline constexpr const char* kExplosion = "explostion";
/// What restarts the level when it falls into a pit (the car's wheels).
inline constexpr const char* kCollidable = "collidable";
/// A coin along the way.
inline constexpr const char* kCoin = "coin";
/// An explosive barrel and a wooden crate.
inline constexpr const char* kBarrel = "barrel";
inline constexpr const char* kBox = "box";
}  // namespace tags

namespace pools {
/// The pools of the three zombie kinds a level drops in.
inline constexpr const char* kZombies[3] = {"enemy1", "enemy2", "enemy3"};
}  // namespace pools

namespace messages {
/// Starts the results panel's slides.
inline constexpr const char* kAnimate = "Animate";
/// Makes a counter read back the number its label shows.
inline constexpr const char* kGetNumber = "GetNumber";
}  // namespace messages

namespace keys {
// Report events of the world and their fields.
inline constexpr const char* kShatterEvent = "shatter";
inline constexpr const char* kRestartTriggerEvent = "restart_trigger";
inline constexpr const char* kObjectField = "object";
inline constexpr const char* kSceneField = "scene";
inline constexpr const char* kXField = "x";

/// The analytics line of a scenery layer without a picture.
inline std::string nullLayerAnalytics(int index, const std::string& scene) {
  return "Layer " + std::to_string(index) + " " + scene + " is Null";
}
}  // namespace keys

}  // namespace dv
