#pragma once
// A headless engine with one scene, an interface system (for the screens' buttons), a
// frame-clock service worker moving with the frames and a fresh cloud folder per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceWorker.h"
#include "platform/storage/DataDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace dv::test {

inline std::filesystem::path makeTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir("dravolt-services");
    ASSERT_FALSE(dir.empty());
    storage::setDataDir(dir.string());
    log::setQuiet(true);
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("t", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("t");
    ui = std::make_unique<UiSystem>();
    worker = std::make_unique<stores::ServiceWorker>(engine->mainThread(), stores::WorkerClock::Frames);
    engine->addSystem(worker.get());
    config.loginName = "Ada";
    config.cloudDir = (dir / "cloud").string();
  }
  void TearDown() override {
    engine->removeSystem(worker.get());
    worker.reset();
    ui.reset();
    engine.reset();
    holds::clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void frame() { engine->frame(1.0 / 60); }
  /// Runs frames for this many seconds of real time.
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) frame();
  }
  /// Runs frames until cond holds (at most `seconds`); false when it never did.
  bool runUntil(const std::function<bool()>& cond, double seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (cond()) return true;
      frame();
    }
    return cond();
  }
  /// Clicks the shown button of this name; false when there is none.
  bool click(const std::string& name) {
    Button* b = findActiveButton(name);
    if (!b) return false;
    b->click();
    return true;
  }
  bool shown(const std::string& name) { return findActiveButton(name) != nullptr; }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<stores::ServiceWorker> worker;
  stores::ServiceConfig config;
};

}  // namespace dv::test
