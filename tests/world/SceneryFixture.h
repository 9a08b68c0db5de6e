/*
 * Gives scenery tests a fresh engine, scene, camera and goal for each test and collects what the
 * code under test logs and reports. Messages of warning level or above land in `warnings`, while
 * analytics events are read back from the report store. Tests place the goal and camera first, add
 * their component and then call `frames`, which starts and updates it.
 */
#pragma once
// A headless level-sized world for the scenery components: a 1920x1080 target (nothing is
// drawn), a main camera of orthographic size 8 and an object tagged as the goal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "world/WorldKeys.h"

namespace dv::test {

class SceneryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    report::clear();
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("Level1.3", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("Level1.3");
    graphics = Graphics::createHeadless(1920, 1080);
    // A fatal failure here makes the test framework skip the test body, though TearDown still
    // runs.
    ASSERT_NE(graphics, nullptr);
    GameObject* camObj = scene().createObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 0, -10});
    camera = camObj->addComponent<Camera>();
    camera->orthographicSize = 8;
    goal = scene().createObject(tags::kGoal);
    goal->tag = tags::kGoal;
    warnings.clear();
    log::setListener([this](log::Level level, std::string_view text) {
      if (level >= log::Level::Warning) warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it is removed first, before anything it could write
    // to goes away.
    log::setListener(nullptr);
    engine.reset();
    graphics.reset();
    report::clear();
  }

  Scene& scene() { return *engine->scenes().activeScene(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  /// A picture of a given size in world units that is never drawn.
  static std::shared_ptr<Sprite> picture(float w, float h, const char* name = "test") {
    // A height of 0 would divide by zero, so such a picture gets an aspect of 1.
    return std::make_shared<Sprite>(name, Vec2{w, h}, h > 0 ? w / h : 1.0f, false);
  }
  std::vector<std::string> analyticsNames() {
    std::vector<std::string> out;
    // Other kinds of events are skipped, and the names keep the order they were reported in.
    for (auto& e : report::events())
      if (e.value("type", std::string()) == "analytics") out.push_back(e.value("name", std::string()));
    return out;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Graphics> graphics;
  Camera* camera = nullptr;
  GameObject* goal = nullptr;
  std::vector<std::string> warnings;
};

}  // namespace dv::test
