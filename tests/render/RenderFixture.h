/*
 * Gives each render test a fresh engine, headless frame and camera, and lets it check what was
 * drawn by colour. A test places sprites in the active scene, runs a frame, then reads pixels back
 * by frame position or through the camera. Those reads show the last frame run, so a change to the
 * scene needs another frame first.
 */
#pragma once
// A headless engine with a small software target, a render system and a main camera.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace dv::test {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
// GoogleTest prints a pixel through this when a comparison fails.
inline std::ostream& operator<<(std::ostream& o, const Pixel& p) {
  return o << "(" << p.r << "," << p.g << "," << p.b << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  // Orthographic size is half the view's height, so 180 / (2 * 5) = 18.
  static constexpr int kW = 320, kH = 180;  // 18 pixels per unit at orthographic size 5

  void SetUp() override {
    resources::setAssetsDir((std::filesystem::path(__FILE__).parent_path() / "data").string());
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("t", [](SceneBuild&) {});
    // The camera below goes into the active scene, so one must be loaded first.
    engine->scenes().loadSceneNow("t");
    graphics = Graphics::createHeadless(kW, kH);
    ASSERT_NE(graphics, nullptr);
    renderSystem = std::make_unique<RenderSystem>(*graphics, *engine);
    GameObject* camObj = activeScene().createObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 0, -10});
    camera = camObj->addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::rgba8(10, 20, 30);
  }
  void TearDown() override {
    // Built on references to the engine and graphics, so it goes before them.
    renderSystem.reset();
    engine.reset();
    graphics.reset();
    Sprite::clearCache();
    resources::setAssetsDir("");
  }

  SpriteRenderer* addSprite(const char* name, std::shared_ptr<Sprite> sprite, Vec3 at) {
    GameObject* o = activeScene().createObject(name);
    o->transform().setPosition(at);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    return r;
  }

  void frame() { engine->frame(1.0 / 60); }

  /// Colour of a pixel of the last frame, counted from the top-left.
  Pixel at(int x, int y) {
    SDL_Surface* s = graphics->frameSurface();
    // The pitch counts bytes and a pixel takes four; x and y are not checked against the frame's
    // size.
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  /// Colour at a world point through the camera.
  Pixel atWorld(Vec2 w) {
    Vec2 p = camera->worldToPixel(w);
    // The casts drop the fraction: 178.9 reads column 178.
    return at(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  static constexpr Pixel kBackground{10, 20, 30};
  static constexpr Pixel kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<RenderSystem> renderSystem;
  // Owned by its scene; a test that loads another scene must point this at the new camera.
  Camera* camera = nullptr;
};

}  // namespace dv::test
