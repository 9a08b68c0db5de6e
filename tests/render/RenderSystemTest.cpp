// Frames that would show the picture already on screen are left out; any change a draw
// reads brings the next frame back.
#include <functional>

#include "RenderFixture.h"

namespace dv::test {

TEST_F(RenderTest, UnchangedFramesAreLeftOutAndAnyChangeIsDrawn) {
  renderSystem->setSkipUnchanged(true);
  auto* r = addSprite("a", Sprite::load("square.svg"), {0, 0, 0});
  for (int i = 0; i < 4; ++i) frame();  // the frames after a load are always drawn
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec2 probe;
    Pixel want;
  };
  const Case cases[] = {
      {"tint", [&] { r->color = Color{0, 0, 0, 1}; }, {0, 0}, {0, 0, 0}},  // the red square turns black
      {"move", [&] { r->transform().setPosition({2, 0, 0}); }, {2, 0}, {0, 0, 0}},
      {"camera", [&] { camera->transform().setPosition({2, 0, -10}); }, {2, 0}, {0, 0, 0}},
      {"switched off", [&] { r->setEnabled(false); }, {2, 0}, kBackground},
      {"background", [&] { camera->backgroundColor = Color::rgba8(0, 255, 0); }, {2, 0}, kGreen},
  };
  for (const Case& c : cases) {
    long drawn = renderSystem->framesDrawn(), skipped = renderSystem->framesSkipped();
    frame();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn) << "nothing changed before " << c.change;
    EXPECT_EQ(renderSystem->framesSkipped(), skipped + 1) << "nothing changed before " << c.change;
    c.apply();
    frame();
    EXPECT_EQ(renderSystem->framesDrawn(), drawn + 1) << c.change;
    EXPECT_EQ(atWorld(c.probe), c.want) << c.change;
  }
}

}  // namespace dv::test

namespace dv::test {

// Levels played one after another: the sprite cache keeps the pictures of the scene in
// play and lets those of the scenes left behind go; a restart keeps its pictures.
TEST_F(RenderTest, ASceneChangeLetsGoOfThePicturesOnlyTheOldSceneUsed) {
  auto place = [](const char* path) {
    return [path](SceneBuild& b) {
      b.step("picture", [path](Scene& s) { s.createObject(path)->addComponent<SpriteRenderer>()->sprite = Sprite::load(path); });
    };
  };
  engine->scenes().registerScene("square", place("square.svg"));
  engine->scenes().registerScene("target", place("target.svg"));
  std::shared_ptr<Sprite> kept = Sprite::load("halves.svg");  // held outside any scene

  engine->scenes().loadSceneNow("square");
  frame();
  std::weak_ptr<Sprite> square = Sprite::load("square.svg");
  engine->scenes().loadSceneNow("square");  // a restart
  frame();
  EXPECT_EQ(Sprite::load("square.svg"), square.lock()) << "a restart loads its pictures again";

  for (int run = 0; run < 3; ++run) {
    engine->scenes().loadSceneNow(run % 2 ? "square" : "target");
    frame();
  }
  // "target" is in play: nothing holds the square's sprite once its scene is gone.
  EXPECT_TRUE(square.expired());
  std::weak_ptr<Sprite> target = Sprite::load("target.svg");
  engine->scenes().loadSceneNow("square");
  frame();
  EXPECT_TRUE(target.expired());
  EXPECT_EQ(Sprite::load("halves.svg"), kept) << "a sprite still held stays cached";
}

}  // namespace dv::test
