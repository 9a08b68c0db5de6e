// Writes arbitrary bytes as a level file and loads it the way the game registers its
// levels. A level it refuses must be refused with a LevelDataError (the message that names
// the file and the field); a level it takes must have a ground the car can drive on:
// points left to right, finite, reaching past the goal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzSupport.h"
#include "scenes/LevelData.h"

namespace fs = std::filesystem;

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  g_path = (base / ("dravolt-fuzz-Level1." + std::to_string(::getpid()) + ".json")).string();
  std::atexit([] {
    std::error_code ec;
    fs::remove(g_path, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  dv::LevelData level;
  try {
    level = dv::LevelData::load(g_path);
  } catch (const dv::LevelDataError& e) {
    DV_FUZZ_CHECK(std::string(e.what()).rfind(g_path + ": ", 0) == 0);
    return 0;
  }
  DV_FUZZ_CHECK(level.number >= 1 && level.number <= 45);
  DV_FUZZ_CHECK(level.scene == "Level1." + std::to_string(level.number));
  DV_FUZZ_CHECK(level.surface.size() >= 2);
  for (size_t i = 0; i < level.surface.size(); ++i) {
    DV_FUZZ_CHECK(std::isfinite(level.surface[i].x) && std::isfinite(level.surface[i].y));
    if (i > 0) DV_FUZZ_CHECK(level.surface[i].x > level.surface[i - 1].x);
  }
  DV_FUZZ_CHECK(level.surface.front().x <= 0 && level.surface.back().x >= level.goal);
  DV_FUZZ_CHECK(std::isfinite(level.groundAt(level.goal)));
  for (const auto& t : level.things) DV_FUZZ_CHECK(std::isfinite(level.groundAt(t.position.x)));
  // The same recipe gives the same ground.
  DV_FUZZ_CHECK(dv::generateTerrain(level.terrain) == level.surface);
  return 0;
}
