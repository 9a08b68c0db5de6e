// The dravolt program: the game in a window, or a headless run with scripted input that
// writes a JSON report (and a screenshot), plus the save and preference editors.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceWorker.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/storage/StoreCommand.h"
#include "platform/ui/UiSystem.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScenes.h"
#include "services/BuildSettings.h"
#include "services/ServiceEnvironment.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

struct Options {
  std::string scene;
  bool headless = false;
  double seconds = -1;
  std::string input;
  std::string report;
  std::string screenshot;
  std::string dataDir;
  uint64_t seed = 1;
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
};

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "dravolt: %s\n", message.c_str());
  return code;
}

// "EVENT" or "EVENT+SECONDS".
bool parseUntil(const std::string& text, std::string& pattern, double& delay) {
  auto plus = text.rfind('+');
  pattern = text.substr(0, plus);
  delay = 0;
  if (plus != std::string::npos) {
    try {
      size_t used = 0;
      delay = std::stod(text.substr(plus + 1), &used);
      if (used != text.size() - plus - 1 || delay < 0) return false;
    } catch (...) {
      return false;
    }
  }
  return !pattern.empty();
}

bool parseSize(const std::string& text, int& w, int& h) {
  return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 7680 && h <= 4320;
}

nlohmann::json saveSection() {
  nlohmann::json out = nlohmann::json::object();
  dv::SaveFile file(".dted.sf");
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
  dv::storage::setDataDir(dataDir.empty() ? dv::storage::defaultDataDir() : dataDir);
  dv::log::setQuiet(true);
  return dv::runStoreCommand(store, args, std::cout, std::cerr);
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
  int code = run(argc, argv);
  SDL_Quit();
  return code;
}

int run(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "save" || std::string(argv[1]) == "prefs")) return runStore(argc, argv);

  Options o;
  CLI::App app{
      "Dravolt: drive over the hills, flatten zombies, reach the goal.\n"
      "Also: 'dravolt save list|get KEY|set KEY int|string VALUE|unset KEY [--data-dir DIR]' and the same\n"
      "for 'dravolt prefs', to read and edit the save file and the preferences."};
  app.add_option("--scene", o.scene, "Scene to start in (default: the start screen), e.g. Level1.1, shopscene, Map, demo");
  app.add_flag("--headless", o.headless, "Run without a window: fixed 1/60 s frames, no sound device");
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real (unscaled) time (headless default 60)")
      ->check(CLI::NonNegativeNumber);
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
  app.add_option("--assets", o.assets, "Folder of the game's assets (default: found next to the program)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(2, e.what());
  }

  int width = 0, height = 0;
  if (!parseSize(o.size, width, height)) return fail(2, "--size must be WIDTHxHEIGHT, e.g. 1280x720, got \"" + o.size + "\"");
  std::string untilPattern;
  double untilDelay = 0;
  if (!o.until.empty() && !parseUntil(o.until, untilPattern, untilDelay))
    return fail(2, "--until must be EVENT or EVENT+SECONDS, got \"" + o.until + "\"");
  if (!o.assets.empty()) dv::resources::setAssetsDir(o.assets);
  if (!fs::exists(dv::resources::assetPath("levels")))
    return fail(3, "no game assets found at \"" + dv::resources::assetsDir() + "\" (use --assets)");

  // How the store's stand-in clients behave, as the flags ask (the build settings fill in the rest).
  std::optional<dv::stores::NetworkMode> network;
  std::optional<dv::stores::AdvertMode> adverts;
  std::optional<dv::stores::PromptAnswer> signIn;
  if (!o.network.empty() && !(network = dv::stores::parseNetworkMode(o.network)))
    return fail(2, "--net must be ok, offline, slow or flaky, got \"" + o.network + "\"");
  if (!o.adverts.empty() && !(adverts = dv::stores::parseAdvertMode(o.adverts)))
    return fail(2, "--ads must be auto, watch, skip, fail-load or fail-show, got \"" + o.adverts + "\"");
  if (!o.signIn.empty() && !(signIn = dv::stores::parsePromptAnswer(o.signIn)))
    return fail(2, "--sign-in must be ask, accept or refuse, got \"" + o.signIn + "\"");

  // A window needs a display; without one the game runs headless.
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "dravolt: no display found, running headless\n");
    o.headless = true;
  }
  if (o.headless && o.seconds < 0) o.seconds = 60;

  // Data directory, log and analytics.
  std::string dataDir = o.dataDir.empty() ? dv::storage::defaultDataDir() : o.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return fail(2, "cannot create the data folder \"" + dataDir + "\": " + ec.message());
  dv::storage::setDataDir(dataDir);
  dv::log::openFile((fs::path(dataDir) / "dravolt.log").string());
  dv::report::setAnalyticsFile((fs::path(dataDir) / "analytics.jsonl").string());
  dv::PreferenceStore::instance().reload();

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
  services.seed = o.seed;
  services.cloudDir = o.cloudDir;

  std::optional<dv::InputScript> script;
  if (!o.input.empty()) {
    std::string error;
    script = dv::InputScript::load(o.input, &error);
    if (!script) return fail(2, error);
  }

  dv::EngineConfig config;
  config.headless = o.headless;
  config.seed = o.seed;
  config.dataDir = dataDir;
  dv::Engine engine(config);

  std::unique_ptr<dv::Graphics> graphics =
      o.headless ? dv::Graphics::createHeadless(width, height)
                 : dv::Graphics::createWindow("Dravolt", width, height, false,
                                              o.renderer == "software" ? dv::RendererChoice::Software
                                              : o.renderer == "opengl" ? dv::RendererChoice::OpenGL
                                                                       : dv::RendererChoice::Auto);
  if (!graphics && !o.headless) {
    std::fprintf(stderr, "dravolt: no window could be opened, running headless\n");
    o.headless = true;
    if (o.seconds < 0) o.seconds = 60;
    graphics = dv::Graphics::createHeadless(width, height);
  }
  if (!graphics) return fail(1, "cannot create the headless frame");
  // A window keeps a copy of each frame only when a screenshot is wanted.
  graphics->setKeepFrames(!o.screenshot.empty());
  dv::PhysicsSystem physics;
  dv::RenderSystem render(*graphics);
  dv::UiSystem ui(render);
  dv::InputSystem input(o.headless);
  dv::AudioSystem audio(o.headless);
  // The render system hooks itself into the frame; the others are added in frame order.
  engine.addSystem(&input);
  engine.addSystem(&physics);
  engine.addSystem(&ui);
  engine.addSystem(&audio);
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

  dv::game::setAutopilot(o.autopilot);
  try {
    dv::game::registerGameScenes(engine);
  } catch (const dv::game::AssetError& e) {
    return fail(3, e.what());
  }

  dv::registerDemoScene(engine);

  std::string first = o.scene;
  if (first.empty()) first = dv::game::firstSceneName();
  if (!engine.scenes().hasScene(first)) {
    std::string known;
    for (const auto& n : engine.scenes().sceneNames()) known += (known.empty() ? "" : ", ") + n;
    return fail(2, "unknown scene \"" + first + "\" (scenes: " + known + ")");
  }

  // What the report records as it happens.
  dv::log::setListener([](dv::log::Level level, std::string_view text) {
    if (level >= dv::log::Level::Info) dv::report::event("log", {{"text", std::string(text)}});
  });
  engine.scenes().onSceneLoaded([](dv::Scene& s) { dv::report::event("scene_load", {{"name", s.name()}}); });
  engine.scenes().onSceneUnloading([](dv::Scene&) { dv::PreferenceStore::instance().flushIfDirty(); });
  dv::report::setSection("car", [] { return dv::game::carReport(); });
  dv::report::setSection("save", [] { return saveSection(); });
  dv::report::setSection("prefs", [] { return prefsSection(); });

  dv::InputScriptPlayer player;
  if (script) player.setScript(&*script);

  engine.scenes().loadSceneNow(first);

  int exitCode = 0;
  long frames = 0;
  // A window whose renderer does not wait for vsync is held to the display's refresh.
  dv::FramePacer pacer(o.headless || graphics->vsync() ? 0.0 : o.fps > 0 ? o.fps : graphics->refreshRate());
  const bool wantShot = !o.screenshot.empty();
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!engine.quitRequested()) {
    double dt = kHeadlessFrame;
    if (!o.headless) {
      Uint64 now = SDL_GetPerformanceCounter();
      dt = static_cast<double>(now - last) / freq;
      last = now;
      if (dt <= 0) dt = 1e-4;
    }
    double next = dv::Time::unscaledTime() + std::min(dt, 1.0 / 3.0);
    bool lastFrame = o.seconds >= 0 && next >= o.seconds - 1e-9;
    if (!untilPattern.empty())
      if (auto t = dv::report::firstMatch(untilPattern); t && next >= *t + untilDelay - 1e-9) lastFrame = true;
    if (o.headless && wantShot && lastFrame) render.setEnabled(true);
    player.update(dv::Time::unscaledTime());
    if (player.failed()) {
      exitCode = fail(2, player.error());
      break;
    }
    engine.frame(dt);
    ++frames;
    if (lastFrame) break;
    pacer.wait();
  }

  if (wantShot && !graphics->savePng(o.screenshot)) std::fprintf(stderr, "dravolt: could not write %s\n", o.screenshot.c_str());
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
    std::ofstream f(o.report);
    if (!f) return fail(2, "cannot write the report \"" + o.report + "\"");
    f << report.dump(2) << "\n";
  }
  dv::log::setListener(nullptr);
  return exitCode;
}
