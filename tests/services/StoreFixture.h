#pragma once
// The whole game headless with a store's services on the stand-in clients: a frame-clock
// service worker moving with the frames, a fresh cloud folder, sign-in answered at once and
// short adverts. A test picks the store and how the stand-ins behave, then opens the start
// screen, which makes the store router, its services and the advert dispatcher.
#include <functional>
#include <memory>
#include <string>

#include "../frontend/FrontendFixture.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/PlayGamesClient.h"
#include "platform/services/HuaweiGameClient.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/ServiceWorker.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "services/ServiceEnvironment.h"

namespace dv::test {

class StoreTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    ui = std::make_unique<UiSystem>();
    worker = std::make_unique<stores::ServiceWorker>(engine->mainThread(), stores::WorkerClock::Frames);
    engine->addSystem(worker.get());
    config.loginName = "Ada";
    config.cloudDir = (dir / "cloud").string();
    config.prompt = stores::PromptAnswer::Accept;
    config.advertSeconds = 1;
  }
  void TearDown() override {
    // The clients go with the scenes, before the worker they answer on.
    engine->scenes().unloadAll();
    engine->removeSystem(worker.get());
    worker.reset();
    ServiceEnvironment::clear();
    ui.reset();
    FrontendTest::TearDown();
  }
  void registerScenes() override { game::registerGameScenes(*engine); }

  /// Opens the start screen of a build for this store.
  void startWith(Store store) {
    BuildSettings settings;
    settings.store = store;
    settings.googleLeaderboardId = "board-g";
    settings.huaweiLeaderboardId = "board-h";
    settings.googleAdId = "unit-g";
    settings.huaweiAdId = "unit-h";
    BuildSettings::override(&settings);
    ServiceEnvironment::install(worker.get(), config);
    open(keys::scenes::kStart);
  }
  bool runUntil(const std::function<bool()>& cond, double seconds = 20) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (cond()) return true;
      frames(1);
    }
    return cond();
  }
  static bool shown(const std::string& button) { return findActiveButton(button) != nullptr; }
  void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  StoreRouter* router() { return StoreRouter::instance; }
  stores::LocalCloud cloud() const { return stores::LocalCloud(config.cloudDir); }
  static std::string accountId() { return stores::LocalCloud::accountIdFor("Ada"); }

  /// Toasts of the store router shown since the report was last cleared, by text.
  static int toasts(const std::string& text) {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == "toast" && e.value("text", "") == text) n += e.value("count", 1);
    return n;
  }
  static int anyToasts() {
    int n = 0;
    for (const auto& e : report::events())
      if (e.value("type", "") == "toast") n += e.value("count", 1);
    return n;
  }
  static std::string saveBytes() {
    return storage::readWhole(storage::resolvePath(keys::save::kFile)).value_or("<no save file>");
  }

  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<stores::ServiceWorker> worker;
  stores::ServiceConfig config;
};

}  // namespace dv::test
