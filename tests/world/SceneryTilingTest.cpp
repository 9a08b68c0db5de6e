// Tiling chains, parallax factors and the full-screen sprite.
#include <algorithm>

#include "SceneryFixture.h"
#include "world/FullscreenSprite.h"
#include "world/Parallax.h"
#include "world/Tiling.h"

namespace dv::test {

// The tests hang one tile under a parent and a grandparent and let Tiling clone it to the right
// until a tile stands past four times the goal's x. The step is the sprite's width times the
// scales of tile and grandparent, so the tests vary these to check spacing, count and the cases
// where no chain may start.
class TilingTest : public SceneryTest {
 protected:
  // grandparent -> parent -> tile, as the scenery root, a container and a layer.
  Tiling* makeTile(float width, float tileX, Vec3 tileScale = {1, 1, 1}, float grandScaleX = 1) {
    // Each call builds a new tree and points `grand` and `parent` at it. Trees from earlier calls
    // stay in the scene but are no longer looked at.
    grand = scene().createObject("root");
    grand->transform().setLocalScale({grandScaleX, 1, 1});
    parent = scene().createObject("container", grand);
    GameObject* tile = scene().createObject("tile", parent);
    tile->transform().setPosition({tileX, 2, 0});
    tile->transform().setLocalScale(tileScale);
    tile->addComponent<SpriteRenderer>()->sprite = picture(width, 5);
    return tile->addComponent<Tiling>();
  }
  std::vector<GameObject*> tilesByX() {
    std::vector<GameObject*> out(parent->children().begin(), parent->children().end());
    // Sorted by place, so the checks do not depend on the order in which clones were added.
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
      return a->transform().position().x < b->transform().position().x;
    });
    return out;
  }
  GameObject* grand = nullptr;
  GameObject* parent = nullptr;
};

TEST_F(TilingTest, ChainRunsPastFourTimesTheGoalAndStops) {
  goal->transform().setPosition({30, 0, 0});
  makeTile(10, -20)->reverseScale = true;
  frames(3);
  auto tiles = tilesByX();
  ASSERT_EQ(tiles.size(), 16u);  // -20, -10, ..., 130: the tile at 120 clones, the one at 130 does not
  for (size_t i = 0; i < tiles.size(); ++i) {
    Vec3 p = tiles[i]->transform().position();
    EXPECT_NEAR(p.x, -20 + 10.0f * static_cast<float>(i), 1e-3) << i;
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Every second tile is mirrored so that neighbouring edges match. This is done with `flipX`;
    // the scale stays at 1, since a negative one would turn the step backwards.
    EXPECT_EQ(tiles[i]->getComponent<SpriteRenderer>()->flipX, i % 2 == 1) << "tile " << i;
    EXPECT_EQ(tiles[i]->parent(), parent);
    EXPECT_NEAR(tiles[i]->transform().localScale().x, 1, 1e-5);
  }
  frames(5);
  EXPECT_EQ(parent->children().size(), 16u);  // nothing is added later
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TilingTest, GrandparentScaleSetsTheStepAndMirroringIsOff) {
  goal->transform().setPosition({10, 0, 0});
  makeTile(10, 0, {1, 1, 1}, 2);  // the root doubles every tile: steps of 20 up to past 40
  frames(2);
  auto tiles = tilesByX();
  // Tiles at 0, 20, 40 and 60. The limit is 4 * 10 = 40, and a tile exactly on it still clones.
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_NEAR(tiles.back()->transform().position().x, 60, 1e-3);
  for (auto* t : tiles) {
    EXPECT_FALSE(t->getComponent<SpriteRenderer>()->flipX);
    EXPECT_NEAR(t->transform().lossyScale().x, 2, 1e-5);
  }
}

TEST_F(TilingTest, FirstTileMovesItsParentToMinusThirty) {
  goal->transform().setPosition({0, 0, 0});
  Tiling* t = makeTile(10, -50);
  // The tile was placed at -50 while its parent stood at 0, so this takes it to -90. Moving the
  // parent on to -30 then brings it to -80.
  parent->transform().setPosition({-40, 3, 0});  // the tile, 50 left of its parent, goes along
  t->firstTile = true;
  frames(2);
  Vec3 p = parent->transform().position();
  EXPECT_NEAR(p.x, -30, 1e-4);
  EXPECT_NEAR(p.y, 3, 1e-4);
  // The tile rides along to x -80; with the goal at 0 it clones up to past 0.
  auto tiles = tilesByX();
  // From -80 to 10 in steps of 10; the tile at 0 is on the limit, not past it, so it adds the last
  // one.
  ASSERT_EQ(tiles.size(), 10u);
  EXPECT_NEAR(tiles.front()->transform().position().x, -80, 1e-3);
  EXPECT_NEAR(tiles.back()->transform().position().x, 10, 1e-3);
}

TEST_F(TilingTest, StepThatCannotAdvanceMakesNoTiles) {
  goal->transform().setPosition({30, 0, 0});
  struct Case { const char* what; float width; Vec3 tileScale; float grandScaleX; };
  // These give steps of 0, -10, -10 and 0. With such a step the chain would never pass the limit,
  // so the tile has to stay alone and warn once.
  for (Case c : {Case{"zero width", 0, {1, 1, 1}, 1}, Case{"mirrored tile", 10, {-1, 1, 1}, 1},
                 Case{"mirrored root", 10, {1, 1, 1}, -1}, Case{"flat root", 10, {1, 1, 1}, 0}}) {
    // Cleared for each case, so the count below belongs to the newest tile.
    warnings.clear();
    makeTile(c.width, 0, c.tileScale, c.grandScaleX);
    frames(2);
    EXPECT_EQ(parent->children().size(), 1u) << c.what;
    EXPECT_EQ(warnings.size(), 1u) << c.what;
  }
}

TEST_F(TilingTest, RunawayChainStopsAtTheCap) {
  goal->transform().setPosition({1000, 0, 0});
  makeTile(0.5f, 0);  // 8000 tiles would be needed
  frames(2);
  // The first tile counts towards the cap.
  EXPECT_EQ(parent->children().size(), static_cast<size_t>(Tiling::kMaxTiles));
  EXPECT_EQ(warnings.size(), 1u);
}

// Layers start at x 5 and y 1 and differ in depth, which Parallax takes as their factor. At a
// sixtieth of a second per frame a layer shifts by the camera's movement times -factor / 60, so
// the tests move the camera between frames and compare x.
class ParallaxTest : public SceneryTest {
 protected:
  GameObject* layerAt(float z) {
    GameObject* o = scene().createObject("layer");
    o->transform().setPosition({5, 1, z});
    return o;
  }
  void moveCamera(float dx) {
    Vec3 p = camera->transform().position();
    camera->transform().setPosition({p.x + dx, p.y, p.z});
  }
};

TEST_F(ParallaxTest, FactorIsDepthAndMovesAgainstTheCamera) {
  GameObject* against = layerAt(30);
  GameObject* still = layerAt(0);
  GameObject* with = layerAt(-60);
  auto* p = scene().createObject("root")->addComponent<Parallax>();
  p->backgrounds = {against, still, with};
  frames(1);
  // The factors are ready after the first frame, which also gives the camera a position to measure
  // movement from.
  ASSERT_EQ(p->factors(), (std::vector<float>{30, 0, -60}));
  for (int i = 0; i < 10; ++i) {
    // Per frame the layer with factor 30 moves by -0.6 * 30 / 60 = -0.3, and the one with -60 by
    // the full 0.6.
    moveCamera(0.6f);
    frames(1);
  }
  // Half the camera's 6 units the other way; a factor of -60 keeps pace with the camera.
  EXPECT_NEAR(against->transform().position().x, 5 - 3, 1e-3);
  EXPECT_NEAR(still->transform().position().x, 5, 1e-6);
  EXPECT_NEAR(with->transform().position().x, 5 + 6, 1e-3);
  for (auto* o : {against, still, with}) {
    EXPECT_NEAR(o->transform().position().y, 1, 1e-6);
  }
  EXPECT_NEAR(with->transform().position().z, -60, 1e-6);
}

TEST_F(ParallaxTest, EmptySlotStopsTheListAndHoldsThePreviousCameraPosition) {
  GameObject* first = layerAt(30);
  GameObject* after = layerAt(30);
  auto* p = scene().createObject("root")->addComponent<Parallax>();
  p->backgrounds = {first, nullptr, after};
  frames(1);
  // The third layer has depth 30 too, but its factor stays 0 because the list ends at the empty
  // slot.
  EXPECT_EQ(p->factors(), (std::vector<float>{30, 0, 0}));
  moveCamera(0.6f);
  frames(1);
  EXPECT_NEAR(first->transform().position().x, 5 - 0.3f, 1e-4);
  EXPECT_NEAR(after->transform().position().x, 5, 1e-6);
  // The camera position is not taken past an empty slot, so the same movement counts again.
  frames(1);
  EXPECT_NEAR(first->transform().position().x, 5 - 0.6f, 1e-4);
}

TEST_F(ParallaxTest, TimeScaleZeroFreezesTheLayers) {
  GameObject* layer = layerAt(30);
  auto* p = scene().createObject("root")->addComponent<Parallax>();
  p->backgrounds = {layer};
  frames(1);
  Time::setTimeScale(0);
  // At normal speed this would shift the layer by 2 * 30 / 60 = 1, to x 4.
  moveCamera(2);
  frames(1);
  // Put back here because the fixture's TearDown leaves the time scale alone.
  Time::setTimeScale(1);
  EXPECT_NEAR(layer->transform().position().x, 5, 1e-6);
}

TEST_F(SceneryTest, FullscreenSpriteFillsTheView) {
  camera->orthographicSize = 5;
  GameObject* o = scene().createObject("sky");
  // This scale must be replaced, not multiplied. The sprite is 1 by 1, so the new scale equals the
  // view: 10 high and 10 * 16 / 9 = 17.78 wide.
  o->transform().setLocalScale({3, 3, 3});
  o->addComponent<SpriteRenderer>()->sprite = picture(1, 1);
  o->addComponent<FullscreenSprite>();
  frames(1);
  Vec3 s = o->transform().localScale();
  EXPECT_NEAR(s.x, 17.7778f, 1e-3);
  EXPECT_NEAR(s.y, 10, 1e-4);
  EXPECT_EQ(s.z, 1);
  // The size is fitted again after the start, so a zoom of the camera leaves no gap at the edges.
  camera->orthographicSize = 10;
  frames(1);
  EXPECT_NEAR(o->transform().localScale().y, 20, 1e-4);
}

}  // namespace dv::test
