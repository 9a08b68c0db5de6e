// The generated scenery: scale from the sizing guide, layout of the layers, vertical follow.
#include "SceneryFixture.h"
#include "platform/core/Time.h"
#include "world/Parallax.h"
#include "world/Tiling.h"
#include "world/SceneryController.h"

namespace dv::test {

// The tests set up a SceneryController by hand and let its first frame build the layers from the
// goal, the camera and the guide picture. Tests must therefore place goal and camera before that
// frame; later camera changes show how the root follows height and zoom.
class BackgroundTest : public SceneryTest {
 protected:
  // The settings are filled in before a frame runs, since the layers are built from them at the
  // start. The 20 by 10 guide is the size that the expected scales are worked out from.
  SceneryController* makeScenery(std::vector<BackgroundLayer> layers, int distance = -10, float offset = 1.5f) {
    root = scene().createObject("Backgrounds");
    auto* b = root->addComponent<SceneryController>();
    b->layers = std::move(layers);
    b->distanceBetweenLayers = distance;
    b->followVerticalOffset = offset;
    b->resizingGuide = picture(20, 10, "guide");
    return b;
  }
  // Keeps the order of the root's children, which is the order of the layers. A layer without a
  // sprite has no container, so an index here can differ from its index in `layers`.
  std::vector<GameObject*> containers() {
    std::vector<GameObject*> out;
    for (auto* c : root->children())
      if (c->name == "LayerContainer") out.push_back(c);
    return out;
  }
  GameObject* root = nullptr;
};

TEST_F(BackgroundTest, ExpansionCoversTheViewAndFollowsTheZoom) {
  auto* b = makeScenery({});
  // At size 8 the view is 16 high and 28.444 wide. Against the guide that gives 28.444 / 20 =
  // 1.4222 and 16 / 10 = 1.6; the expected values are these with a margin of 10% in width and 5%
  // in height.
  b->expansionRatio(*picture(20, 10));
  EXPECT_NEAR(b->expansion().x, 1.564444f, 1e-5);
  EXPECT_NEAR(b->expansion().y, 1.68f, 1e-5);

  goal->transform().setPosition({100, 0, 0});
  frames(1);
  Vec3 s = root->transform().localScale();
  EXPECT_NEAR(s.x, 1.564444f, 1e-5);
  EXPECT_NEAR(s.y, 1.68f, 1e-5);
  // Twice the size doubles the view, so both scales double; depth keeps a scale of 1.
  camera->orthographicSize = 16;
  frames(1);
  s = root->transform().localScale();
  EXPECT_NEAR(s.x, 2 * 1.564444f, 1e-4);
  EXPECT_NEAR(s.y, 3.36f, 1e-4);
  EXPECT_EQ(s.z, 1);
}

TEST_F(BackgroundTest, LayersStartTwentyBeforeTheLevelStackedInDepth) {
  goal->transform().setPosition({250, -3, 0});
  camera->transform().setPosition({4, 6, -10});
  // A height of 0 asks for the automatic one, while 2.5 and -1 are taken as they are.
  auto* b = makeScenery({{picture(20.48f, 10.24f, "sky"), 0}, {picture(20.48f, 10.24f, "far"), 2.5f},
                         {picture(20.48f, 10.24f, "near"), -1}},
                        -10, 1.5f);
  engine->frame(0.005);  // starts, but too short for a physics step
  Vec3 p = root->transform().position();
  // The root stands 20 before the goal (250 - 20), yet its containers are placed at x -20 in the
  // world.
  EXPECT_NEAR(p.x, 230, 1e-3);
  EXPECT_NEAR(p.y, 6 + 1.5f, 1e-4);
  auto list = containers();
  ASSERT_EQ(list.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    GameObject* c = list[static_cast<size_t>(i)];
    EXPECT_NEAR(c->transform().position().x, -20, 1e-3) << i;
    EXPECT_NEAR(c->transform().localPosition().z, -10.0f * static_cast<float>(i), 1e-5);
    GameObject* layer = c->findChild("Layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(layer->getComponent<Tiling>()->reverseScale);
    EXPECT_EQ(layer->getComponent<SpriteRenderer>()->sortingLayer, "Background");
  }
  // Automatic height: the layer's height less the top of the view (camera y 6 + size 8).
  EXPECT_NEAR(list[0]->transform().localPosition().y, 10.24f - 14, 1e-4);
  EXPECT_NEAR(list[1]->transform().localPosition().y, 2.5f, 1e-6);
  EXPECT_NEAR(list[2]->transform().localPosition().y, -1, 1e-6);
  auto* guide = b->guideRenderer();
  ASSERT_NE(guide, nullptr);
  // The guide serves for measuring, so its renderer exists but is fully transparent.
  EXPECT_EQ(guide->color.a, 0);

  engine->frame(0.02);  // the first physics step (0.02 s: t = 1) scales the offset by the root's y scale
  EXPECT_NEAR(root->transform().position().y, 6 + 1.5f * 1.68f, 1e-3);
  EXPECT_NEAR(root->transform().position().x, 230, 1e-3);
  // With t = 1 a single step closes the whole gap: the root lands at 2 + 2.52 = 4.52.
  camera->transform().setPosition({4, 2, -10});
  engine->frame(0.02);
  EXPECT_NEAR(root->transform().position().y, 2 + 1.5f * 1.68f, 1e-3);
}

TEST_F(BackgroundTest, FollowClosesPartOfTheGapOnShortSteps) {
  auto* b = makeScenery({}, 0, 0);
  frames(1);
  Time::state().fixedDeltaTime = 0.01f;  // t = 0.6 of the way each step
  camera->transform().setPosition({0, 10, -10});
  Vec3 before = root->transform().position();
  // Called directly to get exactly one step. With no offset the target is the camera's height, so
  // the root goes from 0 to 6 of the 10 units.
  b->followVertical();
  EXPECT_NEAR(root->transform().position().y, before.y + (10 - before.y) * 0.6f, 1e-4);
  // The step length is shared through Time and the fixture's TearDown does not reset it, so later
  // tests need it put back.
  Time::state().fixedDeltaTime = 0.02f;
}

TEST_F(BackgroundTest, LayerWithoutSpriteIsReportedAndLeavesAnEmptySlot) {
  goal->transform().setPosition({60, 0, 0});
  makeScenery({{picture(20, 10, "a"), 0}, {nullptr, 0}, {picture(20, 10, "c"), 0}}, 5);
  frames(1);
  EXPECT_EQ(containers().size(), 2u);
  // The report names the layer by its index from 0 and the scene it is missing from.
  EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"Layer 1 Level1.3 is Null"}));
  auto* p = root->getComponent<Parallax>();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->backgrounds.size(), 3u);
  EXPECT_TRUE(p->backgrounds[0]);
  EXPECT_FALSE(p->backgrounds[1]);
  EXPECT_TRUE(p->backgrounds[2]);
  // The third layer sits at depth 10, but the empty slot before it ends the factor list.
  EXPECT_NEAR(p->backgrounds[2]->transform().position().z, 10, 1e-5);
  EXPECT_EQ(p->factors(), (std::vector<float>{0, 0, 0}));
}

TEST_F(BackgroundTest, EachLayerTilesAcrossTheLevelInTheRootsScale) {
  goal->transform().setPosition({100, 0, 0});
  makeScenery({{picture(20.48f, 10.24f), 0}}, 0);
  frames(2);
  auto list = containers();
  ASSERT_EQ(list.size(), 1u);
  const auto& tiles = list[0]->children();
  // The root's scale widens the tiles to about 32.04. 420 / 32.04 is 13.1, so tile 13 stands at
  // 396.5 and one more at 428.6 passes 400, four times the goal's x: 15 tiles.
  float step = 20.48f * 1.564444f;
  // From x -20 until a tile stands past 400.
  EXPECT_EQ(tiles.size(), static_cast<size_t>(std::floor(420 / step)) + 1 + 1);
  EXPECT_NEAR(tiles[1]->transform().position().x - tiles[0]->transform().position().x, step, 1e-2);
  EXPECT_GT(tiles.back()->transform().position().x, 400);
  EXPECT_LE(tiles.back()->transform().position().x - step, 400);
  EXPECT_NE(tiles[0]->getComponent<SpriteRenderer>()->flipX, tiles[1]->getComponent<SpriteRenderer>()->flipX);
}

TEST_F(BackgroundTest, MissingGoalBuildsNothing) {
  // The goal is found by its tag, so the object is still there but no longer counts as one. Two
  // frames must give one warning, not one per frame.
  goal->tag = "Untagged";
  makeScenery({{picture(20, 10), 0}});
  frames(2);
  EXPECT_TRUE(containers().empty());
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace dv::test
