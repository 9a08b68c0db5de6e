#pragma once
// The number of levels of the game: one world of 45, "Level1.1" to "Level1.45". The map,
// the garage and the level finish all count with it.
namespace dv {

struct LockLevel {
  static inline int levels = 45;
};

}  // namespace dv
