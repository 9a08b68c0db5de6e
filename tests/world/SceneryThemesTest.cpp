// The scenery every level builds from its theme: the sky always fills the view, from the
// start of a level through the zoom-out at the finish, and layers draw far to near.
#include <algorithm>

#include "SceneryFixture.h"
#include "scenes/BackgroundBuild.h"
#include "world/Parallax.h"
#include "world/SceneryController.h"

namespace dv::test {

class SceneryThemesTest : public SceneryTest {
 protected:
  // The union of the tiles' boxes of the layer drawn from this file.
  Rect layerBox(GameObject* root, const std::string& file) {
    Rect box{};
    bool first = true;
    for (auto* container : root->children())
      for (auto* tile : container->children()) {
        auto* sr = tile->getComponent<SpriteRenderer>();
        if (!sr || sr->sprite->path().find(file) == std::string::npos) continue;
        Rect b = sr->bounds();
        if (first) {
          box = b;
          first = false;
          continue;
        }
        float x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
        float x1 = std::max(box.x + box.w, b.x + b.w), y1 = std::max(box.y + box.h, b.y + b.h);
        box = {x0, y0, x1 - x0, y1 - y0};
      }
    return box;
  }
  static bool covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
  }
};

class EveryTheme : public SceneryThemesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryTheme, SkyFillsTheViewFromStartToFinish) {
  const SceneryTheme& theme = sceneryTheme(GetParam());
  ASSERT_EQ(theme.name, GetParam());
  {
    goal->transform().setPosition({200, 1, 0});
    camera->transform().setPosition({3.2f, 5.5f, -11});
    SceneryController* c = buildScenery(scene(), theme.name);
    ASSERT_EQ(c->layers.size(), 4u);
    for (const auto& l : c->layers) ASSERT_TRUE(l.sprite && l.sprite->valid()) << theme.name;
    GameObject* root = &c->gameObject();
    frames(3);
    EXPECT_TRUE(covers(layerBox(root, "layer0"), camera->viewRect())) << theme.name << " at the start";

    // Drive to the goal over hills, then zoom out to 16 as the finish does.
    for (int i = 0; i < 600; ++i) {
      Vec3 p = camera->transform().position();
      camera->transform().setPosition({p.x + 0.33f, 5.5f + 3 * std::sin(i * 0.05f), p.z});
      if (i >= 500) camera->orthographicSize += (16 - camera->orthographicSize) * 0.05f;
      frames(1);
      ASSERT_TRUE(covers(layerBox(root, "layer0"), camera->viewRect())) << theme.name << " frame " << i;
    }
    EXPECT_GT(camera->orthographicSize, 15);
    // Nearer layers are drawn over farther ones, and all of them behind the world.
    std::vector<int> order;
    for (auto* container : root->children())
      for (auto* tile : container->children()) {
        auto* sr = tile->getComponent<SpriteRenderer>();
        EXPECT_EQ(sr->sortingLayer, "Background");
        order.push_back(sr->sortingOrder);
        break;
      }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << theme.name;  // nearest first, drawn last
  }
}
INSTANTIATE_TEST_SUITE_P(Themes, EveryTheme, ::testing::Values("dusk_hills", "ruined_city", "dark_forest", "desert"));

TEST_F(SceneryThemesTest, FarLayersKeepMorePaceWithTheCamera) {
  goal->transform().setPosition({200, 1, 0});
  GameObject* root = &buildScenery(scene(), "desert")->gameObject();
  frames(2);
  auto* p = root->getComponent<Parallax>();
  ASSERT_EQ(p->factors().size(), 4u);
  std::vector<float> before;
  for (auto& l : p->backgrounds) before.push_back(l->transform().position().x);
  for (int i = 0; i < 60; ++i) {
    Vec3 c = camera->transform().position();
    camera->transform().setPosition({c.x + 0.2f, c.y, c.z});
    frames(1);
  }
  // The camera went 12 to the right; on screen the nearest layer passes at the world's pace,
  // the sky hardly moves.
  float prev = -1;
  for (size_t i = 0; i < 4; ++i) {
    float moved = p->backgrounds[i]->transform().position().x - before[i];
    EXPECT_GT(moved, prev) << i;
    EXPECT_LE(moved, 12.0f) << i;
    prev = moved;
  }
  EXPECT_NEAR(p->backgrounds[0]->transform().position().x, before[0], 1e-4);
  EXPECT_GT(prev, 0.9f * 12);
}

TEST_F(SceneryThemesTest, UnknownThemeFallsBackWithOneLine) {
  EXPECT_EQ(sceneryTheme("moon_base").name, "dusk_hills");
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(sceneryTheme("desert").name, "desert");
}

}  // namespace dv::test
