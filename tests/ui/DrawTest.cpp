// What the interface puts on screen: group alpha, canvas order, fills, cached text.
#include "UiFixture.h"

#include <algorithm>

#include "platform/ui/RectMask.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dv::test {
namespace {

class DrawTest : public UiTest {
 protected:
  Image* panel(Canvas* c, Color color, Vec2 pos, Vec2 size) {
    RectTransform* rt = makeRect("panel", &c->gameObject(), {0.5f, 0.5f}, pos, size);
    auto* img = rt->gameObject().addComponent<Image>();
    img->color = color;
    return img;
  }
};

TEST_F(DrawTest, GroupAlphaAndCanvasOrder) {
  Canvas* top = makeCanvas("top", 5);
  Canvas* bottom = makeCanvas("bottom", 0);  // made later, drawn first
  panel(top, {0, 0, 1, 1}, {300, 0}, {400, 400});
  Image* red = panel(bottom, {1, 0, 0, 1}, {0, 0}, {1000, 400});
  // At 1280x720 the screen centre is (640, 360); 300 canvas units right is 200 pixels.
  Pixel blueOverRed = drawAndRead(840, 360);
  EXPECT_LT(blueOverRed.r, 5);
  EXPECT_GT(blueOverRed.b, 250);

  auto* group = red->gameObject().addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Pixel half = drawAndRead(540, 360);
  EXPECT_NEAR(half.r, 128, 3);
  group->alpha = 0;
  EXPECT_LT(drawAndRead(540, 360).r, 3);
}

TEST_F(DrawTest, FilledImagesDrawOnlyTheirPart) {
  Canvas* c = makeCanvas("canvas");
  Image* bar = panel(c, {1, 0, 0, 1}, {0, 200}, {600, 60});
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  // The bar runs from 440 to 840 pixels; a quarter ends at 540.
  int y = 360 - 133;
  EXPECT_GT(drawAndRead(500, y).r, 250);
  EXPECT_LT(drawAndRead(600, y).r, 3);

  // A gauge swept a quarter turn clockwise from the top covers the upper right quarter.
  Image* gauge = panel(c, {0, 1, 0, 1}, {0, -100}, {300, 300});
  gauge->type = ImageType::Filled;
  gauge->fillMethod = FillMethod::Radial360;
  gauge->fillAmount = 0.25f;
  int cx = 640, cy = 360 + 67;
  EXPECT_GT(drawAndRead(cx + 50, cy - 50).g, 250);  // upper right
  EXPECT_LT(drawAndRead(cx - 50, cy - 50).g, 3);    // upper left
  EXPECT_LT(drawAndRead(cx + 50, cy + 50).g, 3);    // lower right
  gauge->fillAmount = 0.75f;
  EXPECT_GT(drawAndRead(cx - 50, cy + 50).g, 250);  // lower left now in the sweep
  EXPECT_LT(drawAndRead(cx - 50, cy - 50).g, 3);    // the last quarter still empty
}

TEST_F(DrawTest, SliderFillFollowsTheValue) {
  Canvas* c = makeCanvas("canvas");
  RectTransform* rt = makeRect("progress", &c->gameObject(), {0.5f, 0.5f}, {}, {600, 60});
  Slider* s = Slider::build(rt->gameObject(), nullptr, nullptr);
  s->background->color = {0, 0, 1, 1};
  s->fill->color = {1, 0, 0, 1};
  s->value = 0.5f;
  EXPECT_GT(drawAndRead(620, 360).r, 250);
  EXPECT_LT(drawAndRead(660, 360).r, 3);
  EXPECT_GT(drawAndRead(660, 360).b, 250);
  s->minValue = 10;
  s->maxValue = 20;
  s->value = 25;  // past the end: full
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST_F(DrawTest, TextRendersOnceUntilItChanges) {
  Canvas* c = makeCanvas("canvas");
  RectTransform* rt = makeRect("ammo", &c->gameObject(), {0.5f, 0.5f}, {}, {800, 200});
  auto* t = rt->gameObject().addComponent<Text>();
  t->fontSize = 100;
  t->setText("88");
  t->effect = TextEffect::Outline;
  drawAndRead(0, 0);
  ASSERT_EQ(t->renderCount(), 1);
  int h = t->textureHeight();
  EXPECT_GT(h, 60);  // 100 reference pixels at 2/3 scale, plus the rim
  drawAndRead(0, 0);
  t->color = Color{1, 0, 0, 0.5f};  // fades and colour changes are tints
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 1);
  t->text = "87";
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 2);
  t->fontSize = 50;
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 3);
  EXPECT_LT(t->textureHeight(), h);

  // The letters land in the middle of the rect: some pixel there is lit.
  t->color = {1, 1, 1, 1};
  t->fontSize = 200;
  t->effect = TextEffect::None;
  t->text = "IIIII";
  bool lit = false;
  for (int x = 600; x < 680 && !lit; ++x) lit = drawAndRead(x, 360).r > 200;
  EXPECT_TRUE(lit);
}

TEST_F(DrawTest, ExpectedTextsRenderWithTheFirstDrawAndShowLikeAnyOther) {
  Canvas* c = makeCanvas("canvas");
  RectTransform* rt = makeRect("ammo", &c->gameObject(), {0.5f, 0.5f}, {}, {800, 200});
  auto* t = rt->gameObject().addComponent<Text>();
  t->fontSize = 100;
  t->expectedTexts = {"0", "1", "2", "IIIII"};
  t->setText("2");
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 4);
  // Counting down among them renders nothing, and each shows its own letters.
  int wide = 0, narrow = 0;
  for (const char* s : {"1", "0", "IIIII", "2"}) {
    t->text = s;
    drawAndRead(0, 0);
    (std::string(s) == "IIIII" ? wide : narrow) = t->textureWidth();
  }
  EXPECT_EQ(t->renderCount(), 4);
  EXPECT_GT(wide, narrow);
  bool lit = false;
  t->text = "IIIII";
  for (int x = 600; x < 680 && !lit; ++x) lit = drawAndRead(x, 360).r > 200;
  EXPECT_TRUE(lit);
  // Anything else renders as before; a new size renders the expected ones again.
  t->text = "3";
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 5);
  t->fontSize = 50;
  t->text = "1";
  drawAndRead(0, 0);
  EXPECT_EQ(t->renderCount(), 9);
}

TEST_F(DrawTest, MaskCutsItsChildrenForDrawingPointersAndFocus) {
  Canvas* c = makeCanvas("canvas");
  // A 600-unit frame (400 pixels at 1280x720) holding a strip of two 500-unit cards, the
  // second one half in the frame.
  RectTransform* view = makeRect("view", &c->gameObject(), {0.5f, 0.5f}, {}, {600, 200});
  view->gameObject().addComponent<RectMask>();
  RectTransform* strip = makeRect("strip", &view->gameObject(), {0.5f, 0.5f}, {}, {600, 200});
  Counts first, second;
  Button* a = makeButton("a", &strip->gameObject(), {0, 0}, {500, 200}, &first);
  Button* b = makeButton("b", &strip->gameObject(), {500, 0}, {500, 200}, &second);
  a->gameObject().getComponent<Image>()->color = {1, 0, 0, 1};
  b->gameObject().getComponent<Image>()->color = {0, 1, 0, 1};
  Button* outside = makeButton("outside", &strip->gameObject(), {1200, 0}, {500, 200}, nullptr);

  // Inside the frame (which ends at 840 pixels) the second card shows; past it, nothing.
  EXPECT_GT(drawAndRead(820, 360).g, 250);
  EXPECT_LT(drawAndRead(860, 360).g, 3);
  EXPECT_GT(drawAndRead(640, 360).r, 250);
  // The clip does not outlive the mask: a later canvas draws across the whole screen.
  Canvas* over = makeCanvas("over", 1);
  RectTransform* wide = makeRect("wide", &over->gameObject(), {0.5f, 0.5f}, {0, 300}, {1900, 100});
  wide->gameObject().addComponent<Image>()->color = {0, 0, 1, 1};
  EXPECT_GT(drawAndRead(1200, 160).b, 250);
  over->gameObject().setActive(false);

  // Pointers reach only the part that shows.
  EXPECT_EQ(ui->buttonAt({820, 360}), b);
  EXPECT_EQ(ui->buttonAt({900, 360}), nullptr);
  // The focus takes the card in the frame and skips one whose middle the frame cuts off.
  auto list = ui->focusableButtons();
  EXPECT_EQ(std::count(list.begin(), list.end(), a), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), b), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), outside), 0);

  // Sliding the strip brings the second card into the frame.
  strip->anchoredPosition = {-500, 0};
  EXPECT_GT(drawAndRead(640, 360).g, 250);
  EXPECT_EQ(ui->buttonAt({640, 360}), b);

  // Nested masks show only where both frames overlap.
  strip->anchoredPosition = {};
  RectTransform* inner = makeRect("inner", &view->gameObject(), {0.5f, 0.5f}, {-300, 0}, {300, 200});
  inner->gameObject().addComponent<RectMask>();
  RectTransform* wideCard = makeRect("widecard", &inner->gameObject(), {0.5f, 0.5f}, {}, {2000, 100});
  wideCard->gameObject().addComponent<Image>()->color = {0, 0, 1, 1};
  // inner spans canvas x 510..810 of the view's 660..1260: only 660..810 (440..540 px) shows.
  EXPECT_GT(drawAndRead(500, 360).b, 250);
  EXPECT_LT(drawAndRead(560, 360).b, 3);
  EXPECT_LT(drawAndRead(420, 360).b, 3);
}

}  // namespace
}  // namespace dv::test
