// Whole frames of the game drawn headless must look like the reference pictures under
// data/reference (made by an earlier, plainer way of drawing): the fast paths for the
// sky, mirrored scenery, the ground pieces and 1:1 sprite copies may move an edge by a
// pixel, but not change what the player sees.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Difference {
  double mean = 0;        // mean absolute difference per channel, 0..255
  double farPixels = 0;   // share of pixels off by more than 64 in a channel
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  long far = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
        sum += diff;
        worst = std::max(worst, diff);
      }
      if (worst > 64) ++far;
    }
  }
  double pixels = static_cast<double>(a->w) * a->h;
  d.mean = sum / (pixels * 3);
  d.farPixels = static_cast<double>(far) / pixels;
  return d;
}

SDL_Surface* loadRgba(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

struct Shot {
  const char* scene;
  const char* reference;
};

class ReferenceFrameTest : public ::testing::TestWithParam<Shot> {};

TEST_P(ReferenceFrameTest, LooksLikeTheReference) {
  const Shot& shot = GetParam();
  fs::path dir = fs::temp_directory_path() / ("dravolt-frame-" + std::string(shot.reference) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path png = dir / "frame.png";
  std::string cmd = std::string("\"") + DRAVOLT_BINARY + "\" --headless --store none --scene " + shot.scene +
                    " --seconds 1 --seed 1 --size 1280x720 --data-dir \"" + (dir / "data").string() + "\" --screenshot \"" +
                    png.string() + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  SDL_Surface* got = loadRgba(png.string());
  SDL_Surface* want = loadRgba(std::string(DRAVOLT_SOURCE_DIR) + "/tests/render/data/reference/" + shot.reference + ".png");
  ASSERT_NE(got, nullptr);
  ASSERT_NE(want, nullptr);
  ASSERT_EQ(got->w, want->w);
  ASSERT_EQ(got->h, want->h);
  Difference d = compare(got, want);
  EXPECT_LT(d.mean, 4.0) << shot.scene;
  EXPECT_LT(d.farPixels, 0.02) << shot.scene;
  std::printf("%s: mean difference %.2f, %.3f%% of pixels far off\n", shot.scene, d.mean, d.farPixels * 100);
  SDL_FreeSurface(got);
  SDL_FreeSurface(want);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceFrameTest,
                         ::testing::Values(Shot{"Level1.1", "level-start"}, Shot{"shopscene", "garage"}, Shot{"Map", "map"}),
                         [](const auto& info) { return std::string(info.param.reference) == "level-start" ? std::string("LevelStart")
                                                       : std::string(info.param.reference) == "garage"    ? std::string("Garage")
                                                                                                          : std::string("Map"); });

}  // namespace
