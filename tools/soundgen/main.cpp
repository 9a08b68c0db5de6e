// dravolt-soundgen OUTDIR: writes the game's sounds as WAV files into OUTDIR.
#include <cstdio>
#include <string>

#include "Sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dravolt-soundgen OUTDIR\n");
    return 2;
  }
  std::string error;
  if (!soundgen::generateAll(argv[1], error)) {
    std::fprintf(stderr, "dravolt-soundgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("dravolt-soundgen: %zu sounds written to %s\n", soundgen::soundList().size(), argv[1]);
  return 0;
}
