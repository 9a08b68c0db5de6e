#pragma once
// 16-bit PCM WAV files.
#include <string>

#include "Synth.h"

namespace soundgen {

/// Writes the sound as 16-bit PCM at kRate; returns false (with the reason) on failure.
bool writeWav(const std::string& path, const Sound& sound, std::string& error);

}  // namespace soundgen
