#pragma once
// A headless engine with the front-end scenes, in a fresh data folder, stepped at 60 frames
// per second. Buttons are pressed by name, as a player's click or an input script does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/LevelController.h"
#include "scenes/FrontendScenes.h"
#include "services/BuildSettings.h"
#include "services/AdvertDispatcher.h"
#include "services/ServiceKeys.h"
#include "services/StoreRouter.h"

namespace dv::test {

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "dravolt-frontend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    storage::setDataDir(dir.string());
    PreferenceStore::instance().reload();
    log::setQuiet(true);
    report::clear();
    BuildSettings settings;
    BuildSettings::override(&settings);
    engine = std::make_unique<Engine>();
    registerScenes();
  }
  void TearDown() override {
    engine.reset();
    holds::clear();
    BuildSettings::override(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  virtual void registerScenes() { game::registerFrontendScenes(*engine); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60);
  }
  /// Opens a scene at once and lets its components start.
  void open(const std::string& name) {
    engine->scenes().loadSceneNow(name);
    frames(2);
  }
  /// Steps until the named scene is the active one (at most `limit` frames), then two more.
  bool waitFor(const std::string& name, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (engine->scenes().activeSceneName() == name && !engine->scenes().loading()) {
        frames(2);
        return true;
      }
      engine->frame(1.0 / 60);
    }
    return false;
  }
  void click(const std::string& name) {
    Button* b = findActiveButton(name);
    ASSERT_NE(b, nullptr) << "no active button " << name;
    b->click();
  }
  /// Writes entries to the save file on disk, as an earlier scene would have.
  void seed(const std::string& key, int value) {
    SaveFile f(keys::save::kFile);
    f.saveInt(key, value);
    f.sync();
  }
  static std::string textOf(const std::string& object) {
    GameObject* o = findObject(object);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<no text " + object + ">";
  }
  static bool active(const std::string& object) { return findObject(object) != nullptr; }
  GarageController* shop() { return findObjectOfType<GarageController>(); }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
};

}  // namespace dv::test
