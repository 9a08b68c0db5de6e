#pragma once
// A headless engine with a few empty scenes, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace dv::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    for (const char* n : {"a", "b", "c"}) engine->scenes().registerScene(n, [](SceneBuild&) {});
    engine->scenes().loadSceneNow("a");
  }
  void TearDown() override { engine.reset(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  Scene& scene() { return *engine->scenes().activeScene(); }
  std::unique_ptr<Engine> engine;
};

}  // namespace dv::test
