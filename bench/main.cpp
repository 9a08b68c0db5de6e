// dravolt-bench: the game's speed and memory as a player meets them, measured side by side
// in one run and printed as one JSON object a line ({"name", "value", "unit"}).
//
//   dravolt-bench                 every measurement below
//   dravolt-bench --soak MINUTES  the autopilot through restarts and levels, memory growth
//   dravolt-bench --soak-paused MINUTES  a crawling car under the pause menu: CPU, memory and
//                                  objects per paused minute, first minute against the last
//   dravolt-bench --trace-allocations N   also prints the call stacks of up to N allocations
//                                  made in each window of the drawn busy run (to stderr)
//   dravolt-bench --only GROUPS    some groups of measurements, by commas: sim (the simulated busy frames
//                                  at x1, x4 and x8), render (drawn frames and allocations),
//                                  load (level load) or window (the windowed runs)
//   dravolt-bench --world-age      after the simulated windows of each crowd, the game's own
//                                  Box2D world stepped alone against a fresh copy of it
//
// Ratios are timed in interleaved windows (game, then its floor, then the game again...)
// and the median window ratio is reported, so a busy machine slows both sides alike.
#include <SDL.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "BareWorld.h"
#include "GameHarness.h"
#include "ChildProcess.h"
#include "PeerGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "run/CarController.h"
#include "run/PauseMenu.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "run/RunKeys.h"
#include "world/Levels.h"

namespace {

using Clock = std::chrono::steady_clock;
using dv::bench::GameHarness;
namespace fs = std::filesystem;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void emit(const std::string& name, double value, const std::string& unit) {
  nlohmann::json j{{"name", name}, {"value", value}, {"unit", unit}};
  std::printf("%s\n", j.dump().c_str());
  std::fflush(stdout);
}

void note(const std::string& name, const std::string& text) {
  nlohmann::json j{{"name", name}, {"skipped", text}};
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
  return h.engine().scenes().hasScene(dv::levels::sceneName(45)) ? dv::levels::sceneName(45) : dv::levels::sceneName(1);
}

// The level with the car rolling and `copies` crowds on the road ahead.
void prepareBusyLevel(GameHarness& h, const std::string& level, int copies) {
  h.loadNow(level);
  h.frames(90);  // the autopilot gets the car going
  int added = 0;
  for (int c = 0; c < copies; ++c) added += h.populateBusyLevel(c);
  std::fprintf(stderr, "busy level %s x%d: %d objects added\n", level.c_str(), copies, added);
  h.fireTracers(4);
  h.frames(20);
}

int g_traceAllocations = 0;
// `--only sim,render,load,window`: the parts of the run to measure (all when empty).
std::string g_only;
bool measuring(const std::string& part) { return g_only.empty() || g_only.find("," + part + ",") != std::string::npos; }

// The busy level's frames at normal game speed (time scale 1: the slow motion of an
// explosion is undone each frame) against a bare Box2D world of the same bodies, stepped
// as often, with the same sleeping and warm starting.
void measureSimulation(GameHarness& h, int copies) {
  constexpr int kWindows = 12, kFrames = 30;
  std::vector<double> ratios;
  double gameTotal = 0;
  long frames = 0;
  int followed = 0;
  for (int w = 0; w < kWindows; ++w) {
    dv::PhysicsWorld* world = h.world();
    if (!world) break;
    h.fireTracers(3);
    dv::bench::BareWorld bare(world->b2());
    int steps0 = world->stepCount();
    double game = 0;
    for (int f = 0; f < kFrames; ++f) {
      dv::Time::setTimeScale(1);
      auto t0 = Clock::now();
      h.frame();
      game += seconds(t0, Clock::now());
      bare.noteChanges(world->stepCount() - steps0);
    }
    int steps = world->stepCount() - steps0;
    auto t0 = Clock::now();
    bare.replay(steps, dv::Time::fixedDeltaTime());
    double floor = seconds(t0, Clock::now());
    // Both worlds counted after the window's steps: a fresh copy starts with tight proxy
    // boxes and fewer contacts, and catches up as its bodies move.
    if (w == 0)
      std::fprintf(stderr, "busy level x%d: %zu objects, game world %d bodies %d joints %d contacts, floor %d bodies %d joints %d contacts\n",
                   copies, h.liveObjects(), world->b2().GetBodyCount(), world->b2().GetJointCount(),
                   world->b2().GetContactCount(), bare.bodyCount(), bare.jointCount(), bare.contactCount());
    followed += bare.changeCount();
    gameTotal += game;
    frames += kFrames;
    if (steps > 0 && floor > 0) ratios.push_back(game / floor);
  }
  std::fprintf(stderr, "busy level x%d: the floor followed %d bodies switched on or off, made or removed in the game\n", copies, followed);
  std::string suffix = copies == 1 ? "" : "_" + std::to_string(copies) + "x";
  emit("sim_vs_box2d" + suffix, median(ratios), "ratio");
  if (copies == 1) emit("frames_per_second_headless", gameTotal > 0 ? frames / gameTotal : 0, "frames/s");
}

// How much slower the game's own Box2D world, after the simulated windows, steps than a fresh
// copy of it made from the same state: the same bodies, contacts and sleep, but after minutes
// of bodies and contacts coming and going, its memory and broad-phase boxes are no longer
// those of a world built in one go. Steps the game's world without the game (no pose sync, no
// contact reports), so it ends the level's run for measuring.
void measureWorldAge(GameHarness& h, int copies) {
  dv::PhysicsWorld* world = h.world();
  if (!world) return;
  b2World& live = world->b2();
  auto& contacts = const_cast<b2ContactManager&>(live.GetContactManager());
  b2ContactListener silent;
  b2ContactListener* listener = contacts.m_contactListener;
  contacts.m_contactListener = &silent;
  std::vector<double> ratios;
  for (int round = 0; round < 5; ++round) {
    dv::bench::BareWorld fresh(live);
    constexpr int kSteps = 25;
    auto t0 = Clock::now();
    for (int s = 0; s < kSteps; ++s) dv::bench::BareWorld::stepWorld(live, dv::Time::fixedDeltaTime());
    double own = seconds(t0, Clock::now());
    t0 = Clock::now();
    for (int s = 0; s < kSteps; ++s) fresh.step(dv::Time::fixedDeltaTime());
    double copy = seconds(t0, Clock::now());
    if (copy > 0) ratios.push_back(own / copy);
  }
  contacts.m_contactListener = listener;
  emit("box2d_world_age" + std::string(copies == 1 ? "" : "_" + std::to_string(copies) + "x"), median(ratios), "ratio");
}

// Drawn frames of the busy level (simulated and drawn, every frame counted, deaths and
// stalls included) against the floor of drawing anything: one opaque copy of a whole frame.
// Also the heap calls of those frames.
void measureDrawnFrames(GameHarness& h, const std::string& size, bool withAllocations) {
  dv::Graphics& g = h.graphics();
  SDL_Texture* full = SDL_CreateTexture(g.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1280, 720);
  std::vector<Uint32> pixels(1280 * 720, 0xff806040u);
  SDL_UpdateTexture(full, nullptr, pixels.data(), 1280 * 4);
  SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
  h.render().setEnabled(true);
  // The drawing part of each frame (from the render system's start to the frame's end),
  // shown beside the whole frame.
  Clock::time_point drawStart{};
  double drawing = 0;
  bool timing = false;
  int hook = h.render().addPreRenderHook([&] { drawStart = Clock::now(); });
  h.frames(3);  // the first drawn frames make what the view needs
  timing = true;
  constexpr int kWindows = 8, kFrames = 20;
  std::vector<double> ratios;
  double drawn = 0, fill = 0;
  long frames = 0, fills = 0;
  uint64_t allocations = 0;
  for (int w = 0; w < kWindows; ++w) {
    if (w % 3 == 0) h.fireTracers(3);
    // Every window is traced, each up to the limit, under a line naming it.
    bool trace = g_traceAllocations && withAllocations;
    if (trace) std::fprintf(stderr, "-- tracing drawn window %d\n", w);
    // Started before counting: the unwinder the first trace loads is the tracing's own.
    if (trace) dv::bench::traceAllocations(true, g_traceAllocations);
    uint64_t a0 = dv::bench::allocationCount();
    auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      dv::Time::setTimeScale(1);
      h.frame();
      if (timing) drawing += seconds(drawStart, Clock::now());
    }
    double game = seconds(t0, Clock::now());
    dv::bench::traceAllocations(false);
    allocations += dv::bench::allocationCount() - a0;
    if (withAllocations) std::fprintf(stderr, "drawn window %d: %llu heap calls\n", w, static_cast<unsigned long long>(dv::bench::allocationCount() - a0));
    SDL_Rect dst{0, 0, 1280, 720};
    t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      SDL_RenderCopy(g.sdl(), full, nullptr, &dst);
      SDL_RenderFlush(g.sdl());
    }
    double floor = seconds(t0, Clock::now());
    drawn += game;
    fill += floor;
    frames += kFrames;
    fills += kFrames;
    if (floor > 0) ratios.push_back(game / floor);
  }
  h.render().removeHook(hook);
  h.render().setEnabled(false);
  SDL_DestroyTexture(full);
  double drawnMs = drawn / frames * 1000, fillMs = fill / fills * 1000;
  emit("render_" + size + "_ms", drawnMs, "ms");
  emit("render_" + size + "_drawing_ms", drawing / frames * 1000, "ms");
  if (size == "720p") {
    emit("fill_floor_ms", fillMs, "ms");
    emit("render_vs_floor", median(ratios), "ratio");
    emit("render_draw_calls", static_cast<double>(h.render().drawnLastFrame()), "renderers/frame");
  }
  if (withAllocations) emit("allocations_per_frame", static_cast<double>(allocations) / frames, "allocations/frame");
}

std::string selfDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}

// In a fresh process: from the load request of the busy level to the end of its first
// drawn frame. Prints that time, the first frame's own and the longest loading frame's
// (the loading screen shows meanwhile), in milliseconds.
int levelLoadChild() {
  GameHarness h;
  const std::string target = busyLevelName(h);
  h.render().setEnabled(true);
  auto t0 = Clock::now();
  h.engine().scenes().loadSceneAsync(target);
  int guard = 0;
  double longest = 0;
  while (h.engine().scenes().activeSceneName() != target && ++guard < 10000) {
    auto start = Clock::now();
    h.frame();
    longest = std::max(longest, seconds(start, Clock::now()) * 1000.0);
  }
  auto active = Clock::now();
  long rasterised = dv::Sprite::rasterised();
  h.frame();  // its first frame, drawn
  auto drawn = Clock::now();
  std::fprintf(stderr,
               "level load: %d frames until the scene was active (%.1f ms, the longest %.1f ms), its first frame %.1f ms "
               "(%ld pictures rasterised in it, %ld while loading)\n",
               guard, seconds(t0, active) * 1000.0, longest, seconds(active, drawn) * 1000.0,
               dv::Sprite::rasterised() - rasterised, rasterised);
  std::printf("%f %f %f\n", seconds(t0, drawn) * 1000.0, seconds(active, drawn) * 1000.0, longest);
  return 0;
}

void measureLevelLoad() {
  std::vector<double> times, firstFrames, longestSteps;
  std::string out = (fs::temp_directory_path() / ("dravolt-bench-load-" + std::to_string(getpid()))).string();
  for (int i = 0; i < 5; ++i) {
    if (dv::bench::runToEnd({selfDir() + "/dravolt-bench", "--level-load-child"}, {}, nullptr, out) != 0) continue;
    std::ifstream f(out);
    double ms = 0, first = 0, longest = 0;
    if (f >> ms >> first >> longest) {
      times.push_back(ms);
      firstFrames.push_back(first);
      longestSteps.push_back(longest);
    }
  }
  fs::remove(out);
  if (times.empty()) {
    note("level_load_ms", "the fresh process did not report");
    return;
  }
  emit("level_load_ms", median(times), "ms");
  emit("level_load_first_frame_ms", median(firstFrames), "ms");
  emit("level_load_longest_step_ms", median(longestSteps), "ms");
}

// A 20 s windowed run on a virtual display: processor time per frame shown, and the same
// for the peer game when it is installed.
void measureWindowedCpu() {
  if (dv::bench::findProgram("Xvfb").empty()) {
    note("cpu_per_frame_window_ms", "Xvfb is not installed (apt-get install xvfb)");
    return;
  }
  const std::string display = ":" + std::to_string(90 + getpid() % 100);
  pid_t server = dv::bench::spawn({"Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
  std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string dir = (fs::temp_directory_path() / ("dravolt-bench-window-" + std::to_string(getpid()))).string();
  fs::create_directories(dir);
  std::string report = dir + "/report.json";
  double cpu = 0;
  int code = dv::bench::runToEnd({selfDir() + "/../dravolt", "--scene", "Level1.1", "--autopilot", "--seconds", "20", "--size", "1280x720",
                       "--data-dir", dir, "--report", report},
                                 {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, &cpu);
  long frames = 0;
  try {
    std::ifstream f(report);
    frames = nlohmann::json::parse(f).value("frames", 0L);
  } catch (const std::exception&) {
    frames = 0;
  }
  std::ifstream log(dir + "/dravolt.log");
  for (std::string line; std::getline(log, line);)
    if (line.find("render: ") != std::string::npos) std::fprintf(stderr, "window: %s\n", line.c_str());
  if (code != 0 || frames <= 0) {
    note("cpu_per_frame_window_ms", "the windowed run failed (exit " + std::to_string(code) + ")");
  } else {
    emit("cpu_per_frame_window_ms", cpu / static_cast<double>(frames) * 1000.0, "ms");
    emit("frames_per_second_window", static_cast<double>(frames) / 20.0, "frames/s");
    // The peer driving one of its levels on the same display, for as long.
    const double gameMs = cpu / static_cast<double>(frames) * 1000.0;
    dv::bench::PeerFigures peer =
        dv::bench::measurePeerGame(display, dir, selfDir() + "/dravolt-peer-frames.so", 20.0);
    if (peer.measured) {
      emit("cpu_per_frame_peer_ms", peer.cpuPerFrameMs, "ms");
      emit("frames_per_second_peer", peer.framesPerSecond, "frames/s");
      if (peer.cpuPerFrameMs > 0) emit("cpu_vs_peer", gameMs / peer.cpuPerFrameMs, "ratio");
    } else {
      note("cpu_vs_peer", peer.whyNot);
    }
  }
  // The garage, a menu whose picture holds still until something is pressed: processor
  // time per frame of a 10 s windowed run, every frame counted (shown or left out).
  std::string menuReport = dir + "/menu.json";
  double menuCpu = 0;
  int menuCode = dv::bench::runToEnd({selfDir() + "/../dravolt", "--scene", "shopscene", "--seconds", "10", "--size", "1280x720",
                           "--data-dir", dir + "/menu", "--report", menuReport},
                                     {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, &menuCpu);
  long menuFrames = 0;
  try {
    std::ifstream f(menuReport);
    menuFrames = nlohmann::json::parse(f).value("frames", 0L);
  } catch (const std::exception&) {
    menuFrames = 0;
  }
  if (menuCode != 0 || menuFrames <= 0) {
    note("cpu_per_frame_menu_window_ms", "the windowed garage run failed (exit " + std::to_string(menuCode) + ")");
  } else {
    emit("cpu_per_frame_menu_window_ms", menuCpu / static_cast<double>(menuFrames) * 1000.0, "ms");
    emit("frames_per_second_menu_window", static_cast<double>(menuFrames) / 10.0, "frames/s");
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

size_t residentBytes() {
  std::ifstream f("/proc/self/statm");
  size_t pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Bytes the program holds from malloc (small blocks in use plus mapped large ones): what
// resident memory would be with no free space left inside the heap.
size_t heapInUseBytes() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The autopilot through levels and restarts for `minutes` of game time; memory and live
// objects at the end over what they were at minute 5, when warming up (caches, pools,
// rasters of every kind of level) is over. Both samples are taken the same way: the level
// that ran at minute 5, loaded afresh, after 60 frames.
int soak(double minutes) {
  GameHarness h;
  const long totalFrames = static_cast<long>(minutes * 60 * 60);
  std::vector<std::string> levels;
  for (int n = 1; n <= 45; ++n)
    if (h.engine().scenes().hasScene(dv::levels::sceneName(n))) levels.push_back(dv::levels::sceneName(n));
  if (levels.empty()) {
    std::fprintf(stderr, "dravolt-bench: no levels to play\n");
    return 1;
  }
  long frames = 0;
  int played = 0, restarts = 0, finished = 0;
  size_t level = 0;
  bool sampled = false;
  size_t rss1 = 0, objects1 = 0, heap1 = 0;
  std::string sampleLevel;
  auto sample = [&](const std::string& name, size_t& rss, size_t& objects, size_t& heap) {
    dv::report::clear();
    h.loadNow(name);
    h.frames(60);
    frames += 61;
    rss = residentBytes();
    heap = heapInUseBytes();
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
      if (!sampled && frames >= 5 * 60 * 60) {
        sampled = true;
        sampleLevel = levels[level];
        sample(sampleLevel, rss1, objects1, heap1);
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
    std::fprintf(stderr, "dravolt-bench: a soak needs more than five minutes\n");
    return 1;
  }
  size_t rss2 = 0, objects2 = 0, heap2 = 0;
  sample(sampleLevel, rss2, objects2, heap2);
  emit("soak_minutes", frames / 3600.0, "min");
  emit("soak_levels_played", played, "runs");
  emit("soak_restarts", restarts, "runs");
  emit("rss_minute5_mb", rss1 / 1048576.0, "MiB");
  emit("rss_end_mb", rss2 / 1048576.0, "MiB");
  emit("rss_growth", rss1 ? static_cast<double>(rss2) / rss1 : 0, "ratio");
  emit("heap_in_use_minute5_mb", heap1 / 1048576.0, "MiB");
  emit("heap_in_use_end_mb", heap2 / 1048576.0, "MiB");
  emit("heap_in_use_growth", heap1 ? static_cast<double>(heap2) / heap1 : 0, "ratio");
  emit("objects_minute5", static_cast<double>(objects1), "objects");
  emit("objects_end", static_cast<double>(objects2), "objects");
  emit("objects_growth", objects1 ? static_cast<double>(objects2) / objects1 : 0, "ratio");
  return 0;
}

double processCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The game left paused for `minutes` with the car standing still in its last seconds before
// the too-slow menu (it warns in every frame): a stopped game must cost the same in its last
// minute as in its first, and hold as much memory and as many objects.
int pausedSoak(double minutes) {
  GameHarness h;
  h.loadNow(dv::levels::sceneName(1));
  h.frames(30);
  auto* car = dv::findObjectOfType<dv::CarController>();
  auto* menu = dv::findObjectOfType<dv::PauseMenu>();
  if (!car || !menu) {
    std::fprintf(stderr, "dravolt-bench: no car or pause menu in %s\n", dv::levels::sceneName(1).c_str());
    return 1;
  }
  menu->pause();
  // No physics step runs while paused: the car stands exactly still from here on.
  car->rb->setVelocity({0, 0});
  car->currentSpeed = 0;
  car->slowTimeLeft = 3;
  const long minuteFrames = 60 * 60;
  const long totalMinutes = std::max(2L, static_cast<long>(minutes));
  double cpuFirst = 0, cpuLast = 0;
  size_t rssFirst = 0, objectsFirst = 0;
  for (long m = 0; m < totalMinutes; ++m) {
    dv::report::clear();
    double cpu0 = processCpuSeconds();
    h.frames(static_cast<int>(minuteFrames));
    double cpu = processCpuSeconds() - cpu0;
    if (m == 0) {
      cpuFirst = cpu;
      rssFirst = residentBytes();
      objectsFirst = h.liveObjects();
    }
    cpuLast = cpu;
  }
  if (dv::Time::timeScale() != 0 || !menu->openRole()) {
    std::fprintf(stderr, "dravolt-bench: the game did not stay paused\n");
    return 1;
  }
  size_t rssLast = residentBytes(), objectsLast = h.liveObjects();
  emit("paused_minutes", static_cast<double>(totalMinutes), "min");
  emit("paused_cpu_first_minute_s", cpuFirst, "s");
  emit("paused_cpu_last_minute_s", cpuLast, "s");
  emit("paused_cpu_growth", cpuFirst > 0 ? cpuLast / cpuFirst : 0, "ratio");
  emit("paused_rss_first_minute_mb", rssFirst / 1048576.0, "MiB");
  emit("paused_rss_end_mb", rssLast / 1048576.0, "MiB");
  emit("paused_rss_growth", rssFirst ? static_cast<double>(rssLast) / rssFirst : 0, "ratio");
  emit("paused_objects_first_minute", static_cast<double>(objectsFirst), "objects");
  emit("paused_objects_end", static_cast<double>(objectsLast), "objects");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double soakMinutes = -1;
  bool soakPaused = false;
  bool worldAge = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--soak" || a == "--soak-paused") && i + 1 < argc) {
      char* end = nullptr;
      soakMinutes = std::strtod(argv[++i], &end);
      if (!end || *end || !(soakMinutes > 0)) {
        std::fprintf(stderr, "dravolt-bench: %s needs a number of minutes\n", a.c_str());
        return 2;
      }
      soakPaused = a == "--soak-paused";
    } else if (a == "--trace-allocations" && i + 1 < argc) {
      g_traceAllocations = std::atoi(argv[++i]);
    } else if (a == "--only" && i + 1 < argc) {
      g_only = std::string(",") + argv[++i] + ",";
      for (size_t at = 1; at < g_only.size();) {
        size_t end = g_only.find(',', at);
        std::string part = g_only.substr(at, end - at);
        if (part != "sim" && part != "render" && part != "load" && part != "window") {
          std::fprintf(stderr, "dravolt-bench: --only takes sim, render, load and window, separated by commas, not \"%s\"\n",
                       part.c_str());
          return 2;
        }
        at = end + 1;
      }
    } else if (a == "--world-age") {
      worldAge = true;
    } else if (a == "--level-load-child") {
      return levelLoadChild();
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: dravolt-bench [--soak MINUTES | --soak-paused MINUTES] [--trace-allocations N] [--only sim,render,load,window] [--world-age]\n");
      return 0;
    } else {
      std::fprintf(stderr, "dravolt-bench: unknown option %s (usage: dravolt-bench [--soak MINUTES])\n", a.c_str());
      return 2;
    }
  }
  if (soakMinutes > 0) return soakPaused ? pausedSoak(soakMinutes) : soak(soakMinutes);

  if (worldAge) {
    GameHarness h;
    const std::string level = busyLevelName(h);
    for (int copies : {1, 4, 8}) {
      prepareBusyLevel(h, level, copies);
      measureSimulation(h, copies);
      measureWorldAge(h, copies);
    }
    return 0;
  }
  if (measuring("sim") || measuring("render")) {
    GameHarness h;
    const std::string level = busyLevelName(h);
    prepareBusyLevel(h, level, 1);
    if (measuring("sim")) measureSimulation(h, 1);
    if (measuring("render")) {
      // The simulated windows drove the car through the crowd: the drawn ones start over
      // with a fresh crowd ahead, as the 1080p run does.
      if (measuring("sim")) prepareBusyLevel(h, level, 1);
      measureDrawnFrames(h, "720p", true);
    }
    if (measuring("sim"))
      for (int copies : {4, 8}) {
        prepareBusyLevel(h, level, copies);
        measureSimulation(h, copies);
      }
  }
  if (measuring("render")) {
    GameHarness h(1920, 1080);
    prepareBusyLevel(h, busyLevelName(h), 1);
    measureDrawnFrames(h, "1080p", false);
  }
  if (measuring("load")) measureLevelLoad();
  if (measuring("window")) measureWindowedCpu();
  return 0;
}
