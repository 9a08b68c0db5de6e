// The dravolt program: the game in a window, or a headless run with scripted input that
// writes a JSON report (and a screenshot), plus the save and preference editors.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "scenes/Controls.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowPlacement.h"
#include "platform/core/RegularFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceWorker.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/EntryFile.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/storage/StoreCommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScenes.h"
#include "frontend/PlayerSettings.h"
#include "frontend/FrontendKeys.h"
#include "run/ReplayDirector.h"
#include "run/RunKeys.h"
#include "services/BuildSettings.h"
#include "services/ServiceEnvironment.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

// Exit codes (README, "Headless runs"): 0 done (also a stop by SIGTERM, SIGINT or SIGHUP),
// 1 no frame could be made, 2 bad command line or a file named on it that cannot be read,
// 3 bad game data, 4 the data folder is in use by another game, 5 an output (report,
// screenshot, save file, preferences) could not be written.
constexpr int kExitUsage = 2;
constexpr int kExitGameData = 3;
constexpr int kExitFolderInUse = 4;
constexpr int kExitNotWritten = 5;
// How long the save and preference editors wait for a game to let go of the data folder.
constexpr double kEditorLockWait = 2.0;
// Error messages quote at most this much of an argument.
constexpr size_t kQuoteLimit = 200;

// Set by the signal handler, read by the main loop: the only thing the handler does.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal) { g_stopSignal = signal; }

void installStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // A second signal while the game is leaving ends it at once.
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

struct Options {
  std::string scene;
  bool headless = false;
  std::string seconds;
  std::string input;
  std::string report;
  std::string screenshot;
  std::string dataDir;
  std::string seed = "1";
  std::string store;
  std::string network;
  std::string adverts;
  std::string signIn;
  std::string cloudDir;
  bool autopilot = false;
  std::string until;
  std::string size = "1280x720";
  std::string assets;
  std::string renderer = "auto";
  double fps = 0;
  std::string clock;
  std::string replay;
  std::string frameTimes;
};

// The window as the last windowed run left it (kept in the preferences); a flag-given size wins.
dv::WindowPlacement storedPlacement(int width, int height, bool sizeGiven) {
  namespace win = dv::keys::window;
  auto& prefs = dv::PreferenceStore::instance();
  dv::WindowPlacement placement{width, height};
  if (!prefs.hasKey(win::kWidth)) return placement;
  std::optional<int> x, y;
  if (prefs.hasKey(win::kX) && prefs.hasKey(win::kY)) {
    x = prefs.getInt(win::kX, 0);
    y = prefs.getInt(win::kY, 0);
  }
  auto stored = dv::WindowPlacement::checked(prefs.getInt(win::kWidth, 0), prefs.getInt(win::kHeight, 0), x, y,
                                             prefs.getBool(win::kFullscreen, false));
  if (!stored) {
    dv::log::warn("the stored window size or place is out of range; the window opens centred at {}x{}", width, height);
    return placement;
  }
  if (sizeGiven) {
    stored->width = width;
    stored->height = height;
  }
  return *stored;
}

void keepPlacement(const dv::WindowPlacement& p) {
  namespace win = dv::keys::window;
  auto& prefs = dv::PreferenceStore::instance();
  prefs.setInt(win::kWidth, p.width);
  prefs.setInt(win::kHeight, p.height);
  if (p.x && p.y) {
    prefs.setInt(win::kX, *p.x);
    prefs.setInt(win::kY, *p.y);
  }
  prefs.setBool(win::kFullscreen, p.fullscreen);
  // F11 and the settings panel switch the same fullscreen: the setting follows the window.
  prefs.setInt(dv::keys::settings::kFullscreen, p.fullscreen ? 1 : 0);
}

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "dravolt: %s\n", message.c_str());
  return code;
}

// An argument as error messages show it: in quotes, cut after kQuoteLimit characters.
std::string shownArgument(const std::string& text) {
  if (text.size() <= kQuoteLimit) return "\"" + text + "\"";
  return "\"" + text.substr(0, kQuoteLimit) + "\"... (" + std::to_string(text.size()) + " characters)";
}

// A finite, non-negative decimal number and nothing else.
bool parseSeconds(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(value) && value >= 0;
}

// "EVENT" or "EVENT+SECONDS".
bool parseUntil(const std::string& text, std::string& pattern, double& delay) {
  auto plus = text.rfind('+');
  pattern = text.substr(0, plus);
  delay = 0;
  if (plus != std::string::npos && !parseSeconds(std::string_view(text).substr(plus + 1), delay)) return false;
  return !pattern.empty();
}

bool parseWhole(std::string_view text, auto& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::string_view view(text);
  return parseWhole(view.substr(0, x), w) && parseWhole(view.substr(x + 1), h) && w >= 160 && h >= 120 &&
         w <= 7680 && h <= 4320;
}

// Writes a whole output file (report, screenshot). A regular file is replaced atomically; a
// device or a pipe (/dev/stdout) is written as it is. Every failure is reported.
bool writeOutput(const std::string& path, std::string_view bytes, std::string& error) {
  // Outputs go into folders that exist: a mistyped folder is not made.
  fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty() && !fs::is_directory(parent, ec)) {
    error = "the folder " + shownArgument(parent.string()) + " does not exist";
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return dv::storage::writeAtomically(path, bytes, &error);
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Makes the data folder (synced into its parent when new) and takes its lock.
std::optional<dv::storage::DataDirLock> lockDataDir(const std::string& dir, double wait, int& code) {
  std::string error;
  if (!dv::storage::makeFolder(dir, &error)) {
    code = fail(kExitUsage, "cannot create the data folder " + shownArgument(dir) + ": " + error);
    return std::nullopt;
  }
  bool busy = false;
  auto lock = dv::storage::DataDirLock::acquire(dir, wait, &error, &busy);
  if (!lock) code = fail(busy ? kExitFolderInUse : kExitNotWritten, error);
  return lock;
}

nlohmann::json saveSection() {
  nlohmann::json out = nlohmann::json::object();
  dv::SaveFile file(dv::keys::kSaveFile);
  for (const auto& [key, entry] : file.entries()) out[key] = entry.toJson();
  return out;
}

nlohmann::json prefsSection() {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, entry] : dv::PreferenceStore::instance().entries()) out[key] = entry.toJson();
  return out;
}

int runStore(int argc, char** argv) {
  // dravolt save|prefs [--data-dir DIR] COMMAND ...
  std::string store = argv[1];
  std::vector<std::string> args;
  std::string dataDir;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir") {
      if (i + 1 >= argc) return fail(2, "--data-dir needs a folder");
      dataDir = argv[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      dataDir = a.substr(11);
    } else {
      args.push_back(a);
    }
  }
  if (dataDir.empty()) dataDir = dv::storage::defaultDataDir();
  dv::storage::setDataDir(dataDir);
  dv::log::setQuiet(true);
  // Edits wait a moment for a game on the same folder, then give up rather than race it.
  int code = 0;
  auto lock = lockDataDir(dataDir, kEditorLockWait, code);
  if (!lock) return code;
  return dv::runStoreCommand(store, dv::keys::kSaveFile, args, std::cout, std::cerr);
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
  int code = run(argc, argv);
  SDL_Quit();
  return code;
}

int run(int argc, char** argv) {
  // The game handles its stop signals itself (below), windowed or headless.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (argc >= 2 && (std::string(argv[1]) == "save" || std::string(argv[1]) == "prefs")) return runStore(argc, argv);
  // From here on a stop signal is noted and the game leaves by its normal exit.
  installStopSignals();

  Options o;
  CLI::App app{
      "Dravolt: drive over the hills, flatten zombies, reach the goal.\n"
      "Also: 'dravolt save list|get KEY|set KEY int|string VALUE|unset KEY [--data-dir DIR]' and the same\n"
      "for 'dravolt prefs', to read and edit the save file and the preferences."};
  app.add_option("--scene", o.scene, "Scene to start in (default: the start screen), e.g. Level1.1, shopscene, Map, demo");
  app.add_flag("--headless", o.headless, "Run without a window: fixed 1/60 s frames, no sound device");
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real (unscaled) time (headless default 60)");
  app.add_option("--input", o.input, "JSON input script: [{\"t\": s, \"press\"|\"release\": BUTTON} | {\"t\": s, \"click\": NAME}, ...]");
  app.add_option("--report", o.report, "Write a JSON report of the run to this file");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
  app.add_option("--data-dir", o.dataDir, "Folder of the save file, preferences and log (default $XDG_DATA_HOME/dravolt)");
  app.add_option("--seed", o.seed, "Seed of the random generator (same seed and input: same run)");
  app.add_option("--store", o.store, "App store whose services the build uses: google, huawei or none (default: the build setting)")
      ->check(CLI::IsMember({"none", "google", "huawei"}));
  app.add_option("--net", o.network, "Network of the store and advert clients: ok, offline, slow or flaky (default: the build setting)");
  app.add_option("--ads", o.adverts,
                 "How adverts end: auto (the player decides), watch, skip, fail-load or fail-show (default: the build setting)");
  app.add_option("--sign-in", o.signIn, "How the store's sign-in prompt is answered: ask (shown), accept or refuse");
  app.add_option("--cloud-dir", o.cloudDir, "Folder of the store's cloud (default: cloud/<store> in the data folder)");
  app.add_flag("--autopilot", o.autopilot, "Let the built-in driver play the levels");
  app.add_option("--until", o.until, "Stop S seconds after the first report event EVENT (EVENT[+S], e.g. level_finished+3)");
  app.add_option("--size", o.size, "Size of the headless frame or the first window, WIDTHxHEIGHT (default 1280x720)");
  app.add_option("--renderer", o.renderer,
                 "Window renderer: auto (hardware OpenGL, else SDL's software renderer), software or opengl")
      ->check(CLI::IsMember({"auto", "software", "opengl"}));
  app.add_option("--fps", o.fps, "Frame cap of a window without vsync (default: the display's refresh, 60 when unknown)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--clock", o.clock,
                 "Start the game's clock at this local time, e.g. 2026-12-24T09:00:00+01:00 (default: $DRAVOLT_CLOCK, "
                 "else the system's clock); it runs on with real time");
  app.add_option("--replay", o.replay,
                 "Play a run record back (a file of the data folder's replays/, e.g. replays/Level1.1-best)");
  app.add_option("--frame-time", o.frameTimes,
                 "Headless frame length in seconds, or a list taken in turn (S[,S...], each 0.001 to 0.25; default 1/60)");
  app.add_option("--assets", o.assets, "Folder of the game's assets (default: found next to the program)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    // The library's message quotes the bad argument whole.
    std::string text = e.what();
    if (text.size() > kQuoteLimit + 100) text = text.substr(0, kQuoteLimit + 100) + "...";
    return fail(kExitUsage, text);
  }
  const bool sizeGiven = app.count("--size") > 0;

  double seconds = -1;
  if (!o.seconds.empty() && !parseSeconds(o.seconds, seconds))
    return fail(kExitUsage, "--seconds must be a finite number of seconds, 0 or more, got " + shownArgument(o.seconds));
  uint64_t seed = 0;
  if (!parseWhole(o.seed, seed))
    return fail(kExitUsage, "--seed must be a whole number from 0 to 18446744073709551615, got " + shownArgument(o.seed));
  int width = 0, height = 0;
  if (!parseSize(o.size, width, height))
    return fail(kExitUsage, "--size must be WIDTHxHEIGHT from 160x120 to 7680x4320, e.g. 1280x720, got " + shownArgument(o.size));
  std::vector<double> frameTimes;
  if (!o.frameTimes.empty()) {
    std::string_view rest(o.frameTimes);
    while (true) {
      auto comma = rest.find(',');
      double value = 0;
      if (!parseSeconds(rest.substr(0, comma), value) || value < 0.001 || value > 0.25)
        return fail(kExitUsage, "--frame-time must be seconds from 0.001 to 0.25, separated by commas, got " +
                                    shownArgument(o.frameTimes));
      frameTimes.push_back(value);
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
  }
  std::string untilPattern;
  double untilDelay = 0;
  if (!o.until.empty() && !parseUntil(o.until, untilPattern, untilDelay))
    return fail(kExitUsage, "--until must be EVENT or EVENT+SECONDS (finite, 0 or more), got " + shownArgument(o.until));
  if (o.clock.empty())
    if (const char* env = std::getenv("DRAVOLT_CLOCK")) o.clock = env;
  if (!o.clock.empty()) {
    auto start = dv::parseRoundTrip(o.clock);
    if (!start) return fail(kExitUsage, "--clock (or DRAVOLT_CLOCK) must be a date and time with its offset, e.g. "
                               "2026-12-24T09:00:00+01:00, got \"" + o.clock + "\"");
    dv::LocalClock::setStart(start);
  }
  if (!o.assets.empty()) dv::resources::setAssetsDir(o.assets);
  if (!fs::exists(dv::resources::assetPath("levels")))
    return fail(kExitGameData, "no game assets found at " + shownArgument(dv::resources::assetsDir()) + " (use --assets)");

  // How the store's stand-in clients behave, as the flags ask (the build settings fill in the rest).
  std::optional<dv::stores::NetworkMode> network;
  std::optional<dv::stores::AdvertMode> adverts;
  std::optional<dv::stores::PromptAnswer> signIn;
  if (!o.network.empty() && !(network = dv::stores::parseNetworkMode(o.network)))
    return fail(kExitUsage, "--net must be ok, offline, slow or flaky, got " + shownArgument(o.network));
  if (!o.adverts.empty() && !(adverts = dv::stores::parseAdvertMode(o.adverts)))
    return fail(kExitUsage, "--ads must be auto, watch, skip, fail-load or fail-show, got " + shownArgument(o.adverts));
  if (!o.signIn.empty() && !(signIn = dv::stores::parsePromptAnswer(o.signIn)))
    return fail(kExitUsage, "--sign-in must be ask, accept or refuse, got " + shownArgument(o.signIn));

  // A window needs a display; without one the game runs headless.
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "dravolt: no display found, running headless\n");
    o.headless = true;
  }
  if (o.headless && seconds < 0) seconds = 60;

  // Data directory (one game per folder), log and analytics.
  std::string dataDir = o.dataDir.empty() ? dv::storage::defaultDataDir() : o.dataDir;
  int lockCode = 0;
  auto dataLock = lockDataDir(dataDir, 0, lockCode);
  if (!dataLock) return lockCode;
  dv::storage::setDataDir(dataDir);
  int staleTemporaries = dv::storage::removeStaleTemporaries(dataDir);
  dv::log::openFile((fs::path(dataDir) / "dravolt.log").string());
  dv::report::setAnalyticsFile((fs::path(dataDir) / "analytics.jsonl").string());
  if (staleTemporaries > 0)
    dv::log::info("removed {} temporary file(s) left by an interrupted write in {}", staleTemporaries, dataDir);
  dv::PreferenceStore::instance().reload();

  dv::registerControls();  // before controls.json and the input script are read

  // The build's store and how its stand-in clients behave: the settings (read once the log is
  // open, so a wrong field is in it), then the flags.
  dv::BuildSettings settings = dv::BuildSettings::get();
  if (!o.store.empty())
    settings.store = o.store == "google" ? dv::Store::Google : o.store == "huawei" ? dv::Store::Huawei : dv::Store::None;
  dv::BuildSettings::override(&settings);
  dv::stores::ServiceConfig services;
  services.network = network.value_or(settings.network);
  services.advert = adverts.value_or(settings.adverts);
  services.prompt = signIn.value_or(settings.signIn);
  services.advertSeconds = settings.advertSeconds;
  services.seed = seed;
  services.cloudDir = o.cloudDir;

  std::optional<dv::InputScript> script;
  if (!o.input.empty()) {
    std::string error;
    script = dv::InputScript::load(o.input, &error);
    if (!script) return fail(kExitUsage, error);
  }

  dv::EngineConfig config;
  config.headless = o.headless;
  config.seed = seed;
  config.dataDir = dataDir;
  dv::Engine engine(config);

  std::unique_ptr<dv::Graphics> graphics =
      o.headless ? dv::Graphics::createHeadless(width, height)
                 : dv::Graphics::createWindow("Dravolt", storedPlacement(width, height, sizeGiven),
                                              o.renderer == "software" ? dv::RendererChoice::Software
                                              : o.renderer == "opengl" ? dv::RendererChoice::OpenGL
                                                                       : dv::RendererChoice::Auto);
  if (!graphics && !o.headless) {
    std::fprintf(stderr, "dravolt: no window could be opened, running headless\n");
    o.headless = true;
    if (seconds < 0) seconds = 60;
    graphics = dv::Graphics::createHeadless(width, height);
  }
  if (!graphics) return fail(1, "cannot create the headless frame");
  // The player's settings: volumes, fullscreen, and the window's size unless --size names one.
  // The settings' window size applies at launch only to a game that has no window of its
  // own to come back to yet (the last window's size and place win, as does --size).
  dv::PlayerSettings::load().apply(app.count("--size") == 0 &&
                                   !dv::PreferenceStore::instance().hasKey(dv::keys::window::kWidth));
  // A window keeps a copy of each frame only when a screenshot is wanted.
  graphics->setKeepFrames(!o.screenshot.empty());
  dv::PhysicsSystem physics;
  dv::RenderSystem render(*graphics);
  dv::UiSystem ui(render);
  dv::InputSystem input(o.headless);
  dv::AudioSystem audio(o.headless);
  dv::InputRecorder recorder;
  dv::ReplayDirector director(engine, recorder, &input, DRAVOLT_VERSION, seed);
  // The settings change nothing in a run; played back they would change the player's settings.
  recorder.setFilter([](const dv::Button& b) {
    if (b.gameObject().name == dv::keys::buttons::kSettings) return false;
    const dv::GameObject* root = &b.gameObject();
    while (root->parent()) root = root->parent();
    return root->name != dv::keys::objects::kSettingsCanvas;
  });
  // The render system hooks itself into the frame; the others are added in frame order.
  engine.addSystem(&input);
  engine.addSystem(&physics);
  engine.addSystem(&ui);
  engine.addSystem(&audio);
  // The recorder comes after every system that presses buttons in the input step.
  engine.addSystem(&recorder);
  engine.addSystem(&director);
  // Bodies are drawn where they are between two physics steps, so motion is smooth at any
  // refresh rate.
  auto eachWorld = [&engine](auto&& fn) {
    engine.scenes().forEachLiveScene([&](dv::Scene& s) {
      if (auto* w = s.findExtension<dv::PhysicsWorld>()) fn(*w);
    });
  };
  render.addPreRenderHook([eachWorld] { eachWorld([](dv::PhysicsWorld& w) { w.beginInterpolatedRender(dv::Time::interpolation()); }); });
  render.addPostRenderHook([eachWorld] { eachWorld([](dv::PhysicsWorld& w) { w.endInterpolatedRender(); }); });
  // A headless run draws only the frames it shows (the last one, for --screenshot).
  render.setEnabled(!o.headless);

  // The store and advert clients answer on this worker: on the frames in a headless run, so
  // the same input gives the same answers. The scenes (and the clients in them) go before it.
  dv::stores::ServiceWorker serviceWorker(engine.mainThread(),
                                          o.headless ? dv::stores::WorkerClock::Frames : dv::stores::WorkerClock::Real);
  engine.addSystem(&serviceWorker);
  dv::ServiceEnvironment::install(&serviceWorker, services);
  struct ScenesFirst {
    dv::Engine& engine;
    dv::stores::ServiceWorker& worker;
    ~ScenesFirst() {
      engine.scenes().unloadAll();
      engine.removeSystem(&worker);
      dv::ServiceEnvironment::clear();
    }
  } scenesFirst{engine, serviceWorker};

  size_t unreadableBefore = dv::unreadableFileCount();
  try {
    dv::game::registerGameScenes(engine, {.autopilot = o.autopilot});
  } catch (const dv::game::AssetError& e) {
    // A file of a folder named by --assets that is no regular file (or too large) is a bad
    // argument; anything else wrong with the data is bad game data.
    bool unreadable = dv::unreadableFileCount() > unreadableBefore;
    return fail(unreadable && !o.assets.empty() ? kExitUsage : kExitGameData, e.what());
  }

  dv::registerDemoScene(engine);

  std::optional<dv::RunRecord> replay;
  if (!o.replay.empty()) {
    std::string error;
    // A path that is not there from the working folder is looked for in the data folder.
    std::error_code ec;
    std::string path = fs::exists(o.replay, ec) ? o.replay : dv::storage::resolvePath(o.replay);
    replay = director.loadPlayable(path, &error);
    if (!replay) return fail(kExitGameData, "cannot play the replay: " + error);
    if (script) return fail(kExitUsage, "--replay plays the record's own input: leave out --input");
    // A headless replay ends with the record; a window goes on to the start screen.
    if (o.headless && o.seconds.empty()) seconds = -1;
  }

  std::string first = o.scene;
  if (replay) first = replay->level;
  if (first.empty()) first = dv::game::firstSceneName();
  if (!engine.scenes().hasScene(first)) {
    std::string known;
    for (const auto& n : engine.scenes().sceneNames()) known += (known.empty() ? "" : ", ") + n;
    return fail(kExitUsage, "unknown scene " + shownArgument(first) + " (scenes: " + known + ")");
  }

  // Events are kept for the report only; the patterns the run waits for see every event
  // from the start.
  dv::report::setEventLimit(o.report.empty() ? 0 : dv::report::kDefaultEventLimit);
  if (!untilPattern.empty()) dv::report::firstMatch(untilPattern);
  if (script)
    for (const auto& entry : script->entries())
      if (!entry.after.empty()) dv::report::firstMatch(entry.after);

  // What the report records as it happens.
  dv::log::setListener([](dv::log::Level level, std::string_view text) {
    if (level >= dv::log::Level::Info) dv::report::event("log", {{"text", std::string(text)}});
  });
  engine.scenes().onSceneLoaded([](dv::Scene& s) { dv::report::event("scene_load", {{"name", s.name()}}); });
  engine.scenes().onSceneUnloading([](dv::Scene&) { dv::PreferenceStore::instance().flushIfDirty(); });
  dv::report::setSection("car", [] { return dv::game::carReport(); });
  dv::report::setSection("save", [] { return saveSection(); });
  dv::report::setSection("prefs", [] { return prefsSection(); });
  dv::report::setSection(dv::keys::kRunSection, [&director] { return director.runReport(); });
  dv::report::setSection(dv::keys::settings::kReportSection, [] { return dv::PlayerSettings::report(); });

  dv::InputScriptPlayer player;
  if (script) player.setScript(&*script);
  // A script's keys and gamepad buttons go through the input system as a device's would.
  player.setDeviceSink([&input](dv::InputScript::Verb verb, const std::string& name) {
    input.tap(name, verb == dv::InputScript::Verb::Pad);
  });

  if (replay) director.play(std::move(*replay), true, o.headless ? std::string() : dv::game::firstSceneName());
  else engine.scenes().loadSceneNow(first);

  int exitCode = 0;
  long frames = 0;
  // A window is held to the display's refresh (or --fps): its renderer may not wait for
  // vsync, and a frame that shows nothing new is not presented, so presenting cannot be
  // what holds the loop back. After a presented frame that waited for vsync the pacer finds
  // the frame's time gone and does not wait again.
  dv::FramePacer pacer(o.headless ? 0.0 : o.fps > 0 ? o.fps : graphics->refreshRate());
  const bool wantShot = !o.screenshot.empty();
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!engine.quitRequested()) {
    double dt = frameTimes.empty() ? kHeadlessFrame : frameTimes[static_cast<size_t>(frames) % frameTimes.size()];
    // A record played back brings each frame's time with it.
    const bool playedFrame = recorder.playing();
    if (playedFrame) {
      dt = recorder.beginPlaybackFrame();
      last = SDL_GetPerformanceCounter();
    } else if (!o.headless) {
      Uint64 now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / freq;
      last = now;
      if (dt <= 0) dt = 1e-4;
    }
    double next = dv::Time::unscaledTime() + std::min(dt, 1.0 / 3.0);
    bool lastFrame = seconds >= 0 && next >= seconds - 1e-9;
    // A stop signal ends the run after this frame, through the same exit as any other end.
    if (g_stopSignal) lastFrame = true;
    if (!untilPattern.empty())
      if (auto t = dv::report::firstMatch(untilPattern); t && next >= *t + untilDelay - 1e-9) lastFrame = true;
    // The headless playback of a record ends with its last frame.
    if (o.headless && replay && playedFrame && recorder.playedFrames() + 1 >= recorder.frameCount()) lastFrame = true;
    if (o.headless && wantShot && lastFrame) render.setEnabled(true);
    if (!playedFrame) player.update(dv::Time::unscaledTime(), frames > 0);
    if (player.failed()) {
      exitCode = fail(kExitUsage, player.error());
      break;
    }
    engine.frame(dt);
    ++frames;
    if (lastFrame || (o.headless && replay && director.playbackOver())) break;
    pacer.wait();
  }

  if (g_stopSignal) dv::log::info("stopped by signal {}", static_cast<int>(g_stopSignal));
  if (wantShot) {
    std::string png, error;
    if (!graphics->encodePng(png))
      exitCode = fail(kExitNotWritten, "no frame for the screenshot " + shownArgument(o.screenshot));
    else if (!writeOutput(o.screenshot, png, error))
      exitCode = fail(kExitNotWritten, "could not write the screenshot " + shownArgument(o.screenshot) + ": " + error);
  }
  if (!graphics->headless()) keepPlacement(graphics->placement());
  // The run in progress is kept (and reported) before the report is made.
  director.finish();
  dv::PreferenceStore::instance().flushIfDirty();
  nlohmann::json report = dv::report::build();
  report["scene"] = engine.scenes().activeSceneName();
  report["frames"] = frames;
  report["unscaled_time"] = dv::Time::unscaledTime();
  if (!o.report.empty()) {
    // The save section reads the file on disk: leave the scene first so its view is synced.
    engine.scenes().unloadAll();
    report["save"] = saveSection();
    report["prefs"] = prefsSection();
    std::string error;
    if (!writeOutput(o.report, report.dump(2) + "\n", error))
      exitCode = fail(kExitNotWritten, "could not write the report " + shownArgument(o.report) + ": " + error);
  } else {
    engine.scenes().unloadAll();
  }
  dv::PreferenceStore::instance().flushIfDirty();
  dv::log::setListener(nullptr);
  if (int failed = dv::storage::failedWriteCount(); failed > 0 && exitCode == 0)
    exitCode = fail(kExitNotWritten, std::to_string(failed) +
                                         " write(s) of the save file or the preferences failed or were refused; see the log");
  return exitCode;
}
