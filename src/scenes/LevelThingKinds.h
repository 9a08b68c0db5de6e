#pragma once
// The kinds of things a level file may place ("things[].kind"), each with the template it is
// made from and how its position is read. The level validator accepts exactly these kinds and
// the placer makes them from this table.
#include <string>
#include <string_view>

#include "scenes/ObstacleTemplates.h"

namespace dv {

struct LevelThingKind {
  const char* name;          // as written in a level file
  const char* templateName;  // what the placer instantiates
  bool onGround;             // true: "at" is x along the level and y above the ground there
  float lift;                // how far above the given point the thing's centre goes
};

/// The restart trigger: named in level files and laid by the level itself below every pit.
inline constexpr const char* kRestartKind = "restart";

inline constexpr LevelThingKind kLevelThingKinds[] = {
    {"barrel", obstacles::kBarrel, true, 0.6f},
    {"box", obstacles::kBox, true, 0.52f},
    {"coin", obstacles::kCoin, true, 0},
    {kRestartKind, obstacles::kRestart, false, 0},
};

/// The kind of that name, or null.
inline const LevelThingKind* findLevelThingKind(std::string_view name) {
  for (const LevelThingKind& k : kLevelThingKinds)
    if (name == k.name) return &k;
  return nullptr;
}

/// "barrel, box, coin, restart": the kinds, for messages.
inline std::string levelThingKindNames() {
  std::string out;
  for (const LevelThingKind& k : kLevelThingKinds) out += (out.empty() ? "" : ", ") + std::string(k.name);
  return out;
}

}  // namespace dv
