// dravolt-bench: the game's speed and memory, measured side by side in one run and printed
// as one JSON object a line ({"name", "value", "unit"}).
//
//   dravolt-bench                 every measurement below
//   dravolt-bench --soak MINUTES  the autopilot through restarts and levels, memory growth
//   dravolt-bench --trace-allocations N   also prints the call stacks of N allocations made
//                                  in the middle of the busy level's frames (to stderr)
//
// Ratios are timed in interleaved windows (game, then its floor, then the game again...)
// and the median window ratio is reported, so a busy machine slows both sides alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "BareWorld.h"
#include "DrawRecorder.h"
#include "GameHarness.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "run/RunKeys.h"

namespace {

using Clock = std::chrono::steady_clock;
using dv::bench::GameHarness;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void emit(const std::string& name, double value, const std::string& unit) {
  nlohmann::json j{{"name", name}, {"value", value}, {"unit", unit}};
  std::printf("%s\n", j.dump().c_str());
  std::fflush(stdout);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string busyLevelName(GameHarness& h) {
  return h.engine().scenes().hasScene(dv::keys::levelName(45)) ? dv::keys::levelName(45) : dv::keys::levelName(1);
}

void prepareBusyLevel(GameHarness& h, const std::string& level) {
  h.loadNow(level);
  h.frames(90);  // the autopilot gets the car going
  int added = h.populateBusyLevel();
  std::fprintf(stderr, "busy level %s: %d objects added\n", level.c_str(), added);
  h.fireTracers(4);
  h.frames(20);
}

// The busy level's frames against a bare Box2D world of the same bodies stepped as often;
// also frames per second and allocations per steady frame.
int g_traceAllocations = 0;

void measureSimulation(GameHarness& h) {
  constexpr int kWindows = 12, kFrames = 30;
  std::vector<double> ratios;
  double gameTotal = 0;
  long frames = 0, steadyFrames = 0;
  uint64_t steadyAllocations = 0;
  for (int w = 0; w < kWindows; ++w) {
    dv::PhysicsWorld* world = h.world();
    if (!world) break;
    h.fireTracers(3);
    dv::bench::BareWorld bare(world->b2());
    int steps0 = world->stepCount();
    double game = 0;
    for (int f = 0; f < kFrames; ++f) {
      size_t objects = h.liveObjects();
      uint64_t a0 = dv::bench::allocationCount();
      if (g_traceAllocations && w == kWindows / 2) dv::bench::traceAllocations(true, g_traceAllocations);
      auto t0 = Clock::now();
      h.frame();
      auto t1 = Clock::now();
      dv::bench::traceAllocations(false);
      uint64_t a1 = dv::bench::allocationCount();
      game += seconds(t0, t1);
      // Frames that made objects (a death's ragdoll, debris) or showed a toast are not steady.
      if (h.liveObjects() == objects) {
        ++steadyFrames;
        steadyAllocations += a1 - a0;
      }
    }
    int steps = world->stepCount() - steps0;
    if (w == 0)
      std::fprintf(stderr, "busy level: %zu objects, game world %d bodies %d joints %d contacts, floor %d bodies %d joints %d contacts, time scale %g\n",
                   h.liveObjects(), world->b2().GetBodyCount(), world->b2().GetJointCount(), world->b2().GetContactCount(),
                   bare.bodyCount(), bare.jointCount(), bare.contactCount(), dv::Time::timeScale());
    auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) bare.step(dv::Time::fixedDeltaTime());
    double floor = seconds(t0, Clock::now());
    gameTotal += game;
    frames += kFrames;
    if (steps > 0 && floor > 0) ratios.push_back(game / floor);
  }
  emit("sim_vs_box2d", median(ratios), "ratio");
  emit("frames_per_second_headless", gameTotal > 0 ? frames / gameTotal : 0, "frames/s");
  emit("allocations_per_frame", steadyFrames ? static_cast<double>(steadyAllocations) / steadyFrames : 0,
       "allocations/frame");
  emit("steady_frames_counted", static_cast<double>(steadyFrames), "frames");
}

// One frame of the busy level drawn by the game's renderer, and the same textures at the
// same places drawn by plain SDL calls; Google Benchmark times each side.
void measureRender(GameHarness& h) {
  dv::RenderSystem& render = h.render();
  render.setEnabled(true);
  for (int i = 0; i < 3; ++i) render.render();  // sprites rasterised, text cached
  dv::bench::DrawRecorder recorder;
  recorder.begin();
  render.render();
  recorder.end();
  SDL_Renderer* sdl = h.graphics().sdl();

  std::vector<double> game, plain;
  auto* gameBench = benchmark::RegisterBenchmark("render/game", [&](benchmark::State& st) {
    for (auto _ : st) render.render();
  });
  auto* plainBench = benchmark::RegisterBenchmark("render/plain_sdl", [&](benchmark::State& st) {
    for (auto _ : st) recorder.replay(sdl);
  });
  // Short interleaved repetitions of both.
  gameBench->Iterations(20)->Repetitions(1)->Unit(benchmark::kMicrosecond);
  plainBench->Iterations(20)->Repetitions(1)->Unit(benchmark::kMicrosecond);
  struct Collect : benchmark::BenchmarkReporter {
    std::vector<double>* game;
    std::vector<double>* plain;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs) {
        double t = r.GetAdjustedRealTime();
        (r.benchmark_name().rfind("render/game", 0) == 0 ? game : plain)->push_back(t);
      }
    }
  } collect;
  collect.game = &game;
  collect.plain = &plain;
  for (int round = 0; round < 15; ++round) benchmark::RunSpecifiedBenchmarks(&collect);
  benchmark::ClearRegisteredBenchmarks();
  render.setEnabled(false);
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(game.size(), plain.size()); ++i)
    if (plain[i] > 0) ratios.push_back(game[i] / plain[i]);
  emit("render_vs_sdl", median(ratios), "ratio");
  emit("render_draw_calls", static_cast<double>(recorder.calls()), "calls/frame");
  emit("render_frame_ms", median(game) / 1000.0, "ms");
}

// From the load request of Level1.45 (made while another level runs, through the
// asynchronous load the game's loaders use) to the end of its first frame.
void measureLevelLoad(GameHarness& h) {
  const std::string target = busyLevelName(h);
  const std::string other = target == dv::keys::levelName(1) ? dv::keys::levelName(2) : dv::keys::levelName(1);
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    h.loadNow(other);
    h.frames(5);
    auto t0 = Clock::now();
    h.engine().scenes().loadSceneAsync(target);
    int guard = 0;
    while (h.engine().scenes().activeSceneName() != target && ++guard < 10000) h.frame();
    h.frame();  // its first frame
    times.push_back(seconds(t0, Clock::now()) * 1000.0);
  }
  emit("level_load_ms", median(times), "ms");
}

size_t residentBytes() {
  std::ifstream f("/proc/self/statm");
  size_t pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The autopilot through levels and restarts for `minutes` of game time; memory and live
// objects at the end over what they were after the first minute. Both samples are taken
// the same way: the level that ran at the first minute, loaded afresh, after 60 frames.
int soak(double minutes) {
  GameHarness h;
  const long totalFrames = static_cast<long>(minutes * 60 * 60);
  std::vector<std::string> levels;
  for (int n = 1; n <= 45; ++n)
    if (h.engine().scenes().hasScene(dv::keys::levelName(n))) levels.push_back(dv::keys::levelName(n));
  if (levels.empty()) {
    std::fprintf(stderr, "dravolt-bench: no levels to play\n");
    return 1;
  }
  long frames = 0;
  int played = 0, restarts = 0, finished = 0;
  size_t level = 0;
  bool sampled = false;
  size_t rss1 = 0, objects1 = 0;
  std::string sampleLevel;
  auto sample = [&](const std::string& name, size_t& rss, size_t& objects) {
    dv::report::clear();
    h.loadNow(name);
    h.frames(60);
    frames += 61;
    rss = residentBytes();
    objects = h.liveObjects();
  };
  bool restartNext = false;
  while (frames < totalFrames) {
    dv::report::clear();
    h.loadNow(levels[level]);
    ++frames;
    ++played;
    // A run: up to 3 minutes, until the finish (plus the results screen) or a failure menu.
    long runFrames = 0, stoppedFrames = 0;
    bool done = false, failed = false;
    while (!done && frames < totalFrames && runFrames < 3 * 60 * 60) {
      h.frame();
      ++frames;
      ++runFrames;
      if (auto t = dv::report::firstMatch(dv::keys::kLevelFinishedEvent); t && dv::Time::unscaledTime() > *t + 3) done = true;
      stoppedFrames = dv::Time::timeScale() == 0 ? stoppedFrames + 1 : 0;
      if (stoppedFrames > 120) done = failed = true;  // a failure menu stays open
      if (!sampled && frames >= 60 * 60) {
        sampled = true;
        sampleLevel = levels[level];
        sample(sampleLevel, rss1, objects1);
        done = true;
      }
    }
    if (dv::report::firstMatch(dv::keys::kLevelFinishedEvent)) ++finished;
    // A failure restarts the level once; every third finish restarts it as well.
    if ((failed && !restartNext) || (!failed && finished % 3 == 2 && !restartNext)) {
      restartNext = true;
      ++restarts;
    } else {
      restartNext = false;
      level = (level + 1) % levels.size();
    }
  }
  if (!sampled) {
    std::fprintf(stderr, "dravolt-bench: a soak needs more than one minute\n");
    return 1;
  }
  size_t rss2 = 0, objects2 = 0;
  sample(sampleLevel, rss2, objects2);
  emit("soak_minutes", frames / 3600.0, "min");
  emit("soak_levels_played", played, "runs");
  emit("soak_restarts", restarts, "runs");
  emit("rss_first_minute_mb", rss1 / 1048576.0, "MiB");
  emit("rss_end_mb", rss2 / 1048576.0, "MiB");
  emit("rss_growth", rss1 ? static_cast<double>(rss2) / rss1 : 0, "ratio");
  emit("objects_first_minute", static_cast<double>(objects1), "objects");
  emit("objects_end", static_cast<double>(objects2), "objects");
  emit("objects_growth", objects1 ? static_cast<double>(objects2) / objects1 : 0, "ratio");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double soakMinutes = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--soak" && i + 1 < argc) {
      char* end = nullptr;
      soakMinutes = std::strtod(argv[++i], &end);
      if (!end || *end || soakMinutes <= 0) {
        std::fprintf(stderr, "dravolt-bench: --soak needs a number of minutes\n");
        return 2;
      }
    } else if (a == "--trace-allocations" && i + 1 < argc) {
      g_traceAllocations = std::atoi(argv[++i]);
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: dravolt-bench [--soak MINUTES] [--trace-allocations N]\n");
      return 0;
    } else {
      std::fprintf(stderr, "dravolt-bench: unknown option %s (usage: dravolt-bench [--soak MINUTES])\n", a.c_str());
      return 2;
    }
  }
  if (soakMinutes > 0) return soak(soakMinutes);

  GameHarness h;
  const std::string level = busyLevelName(h);
  prepareBusyLevel(h, level);
  measureSimulation(h);
  measureRender(h);
  measureLevelLoad(h);
  return 0;
}
