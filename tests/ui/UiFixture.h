#pragma once
// A headless engine with one scene, a software target of a chosen size and an interface
// system that is not hooked to a render system (tests draw by hand).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace dv::test {

struct Pixel {
  int r, g, b;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { start(1280, 720); }
  void TearDown() override {
    ui.reset();
    engine.reset();
    graphics.reset();
    holds::clear();
    report::clear();
  }

  void start(int w, int h) {
    ui.reset();
    engine.reset();
    graphics.reset();
    holds::clear();
    report::clear();
    engine = std::make_unique<Engine>();
    engine->scenes().registerScene("t", [](SceneBuild&) {});
    engine->scenes().loadSceneNow("t");
    graphics = Graphics::createHeadless(w, h);
    ASSERT_NE(graphics, nullptr);
    ui = std::make_unique<UiSystem>();
  }

  Canvas* makeCanvas(const char* name, int order = 0) {
    GameObject* o = activeScene().createObject(name);
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }

  RectTransform* makeRect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = activeScene().createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }

  struct Counts {
    int down = 0, up = 0, click = 0;
  };
  /// A button with an image, centred at pos (canvas units from the parent's centre).
  Button* makeButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Counts* counts) {
    RectTransform* rt = makeRect(name, parent, {0.5f, 0.5f}, pos, size);
    rt->gameObject().addComponent<Image>();
    auto* b = rt->gameObject().addComponent<Button>();
    if (counts) {
      b->onDown = [counts] { ++counts->down; };
      b->onUp = [counts] { ++counts->up; };
      b->onClick = [counts] { ++counts->click; };
    }
    return b;
  }

  /// Screen pixel (y down) of a canvas point (y up) on the current target.
  Vec2 pixelOf(const Canvas& c, Vec2 p) const {
    float s = c.scaleFactor();
    return {p.x * s, static_cast<float>(graphics->height()) - p.y * s};
  }

  /// Draws the interface on black and returns the frame's pixel at (x, y) from the top-left.
  Pixel drawAndRead(int x, int y) {
    graphics->clear(Color{0, 0, 0, 1});
    ui->draw(*graphics);
    graphics->present();
    SDL_Surface* s = graphics->frameSurface();
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

  void frame() { engine->frame(1.0 / 60); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<UiSystem> ui;
};

}  // namespace dv::test
