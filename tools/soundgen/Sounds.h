#pragma once
// The game's sounds, each made by synthesis alone.
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct SoundDef {
  const char* name;
  bool loops;  // played looping by the game: the end runs straight into the start
  Sound (*make)();
};

/// Every sound the game loads from its sounds folder.
const std::vector<SoundDef>& soundList();
/// Writes every sound as NAME.wav into the folder (made if missing); false with a reason on failure.
bool generateAll(const std::string& dir, std::string& error);

}  // namespace soundgen
