#pragma once
// The templates of the things a level holds besides the ground, the car and the zombies:
// barrels and boxes with their debris, coins and the restart triggers below pits.
#include <string>

#include "platform/core/Math.h"

namespace dv {

class GameObject;
class Scene;

namespace obstacles {

inline constexpr const char* kBarrel = "world/barrel";
inline constexpr const char* kBarrelParts = "world/barrel_parts";
inline constexpr const char* kBox = "world/box";
inline constexpr const char* kBoxParts = "world/box_parts";
inline constexpr const char* kCoin = "world/coin";
inline constexpr const char* kRestart = "world/restart";

/// Registers the templates above (safe to call more than once).
void registerTemplates();
/// Loads the sounds the debris plays (kept by the clip cache), so that a level's load can
/// have them read on another core before its pools wake. Safe on any thread.
void preloadSounds();

/// Places one level thing of a kind of kLevelThingKinds (scenes/LevelThingKinds.h) at a world position
/// (for barrels, boxes and coins: the point on the ground below them; restart triggers: their
/// centre, with size as width and height). Returns null for an unknown kind.
GameObject* place(Scene& scene, const std::string& kind, Vec2 position, Vec2 size = {});

}  // namespace obstacles
}  // namespace dv
