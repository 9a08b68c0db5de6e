// Hit tests and pointers: canvas order, hierarchy order, canvas groups, several fingers.
#include "UiFixture.h"

namespace dv::test {
namespace {

// Drives the interface system with made-up pointers and focus moves, then checks which button
// answers and how often its callbacks ran. SetUp builds a canvas of order 0, and the tests add
// buttons whose presses, releases and clicks land in Counts. Positions are given as offsets from
// the canvas centre and turned into screen pixels, so hits go through the same scaling as the
// layout. Nothing is drawn: results come from the counters, the held state and direct hit queries.
class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    // Must come first: it loads the scene that makeCanvas puts its object in.
    UiTest::SetUp();
    canvas = makeCanvas("controls");
  }
  // Takes canvas units, y up. (960, 540) is the centre only at a scale of 2/3 on the 1280x720
  // target: {600, -300} becomes canvas point (1560, 240), then pixel (1040, 560).
  Vec2 at(Vec2 fromCentre) { return pixelOf(*canvas, Vec2{960, 540} + fromCentre); }
  Canvas* canvas = nullptr;
};

TEST_F(PointerTest, TwoFingersHoldTwoButtonsAtOnce) {
  Counts gas, left;
  makeButton("gas", &canvas->gameObject(), {600, -300}, {200, 200}, &gas);
  makeButton("rotateleft", &canvas->gameObject(), {-600, -300}, {200, 200}, &left);

  ui->pointerDown(1, at({600, -300}));
  ui->pointerDown(2, at({-600, -300}));
  EXPECT_EQ(gas.down, 1);
  EXPECT_EQ(left.down, 1);
  EXPECT_TRUE(findActiveButton("gas")->held());
  EXPECT_TRUE(findActiveButton("rotateleft")->held());

  ui->pointerUp(1, at({600, -300}));  // still over gas: a click
  EXPECT_EQ(gas.up, 1);
  EXPECT_EQ(gas.click, 1);
  EXPECT_EQ(left.up, 0);
  EXPECT_TRUE(findActiveButton("rotateleft")->held());

  // The button covers x from -700 to -500, so the centre of the canvas is well outside it.
  ui->pointerUp(2, at({0, 0}));  // slid off: up without a click
  EXPECT_EQ(left.up, 1);
  EXPECT_EQ(left.click, 0);
}

TEST_F(PointerTest, OneButtonHeldByTwoPointersLetsGoWithTheLast) {
  Counts gas;
  makeButton("gas", &canvas->gameObject(), {0, 0}, {300, 300}, &gas);
  ui->pointerDown(0, at({-50, 0}));
  ui->pointerDown(3, at({50, 0}));
  // The second finger joins a press already under way, so down is not called again; up and click
  // wait until no pointer is left.
  EXPECT_EQ(gas.down, 1);
  ui->pointerUp(0, at({-50, 0}));
  EXPECT_EQ(gas.up, 0);
  ui->pointerUp(3, at({50, 0}));
  EXPECT_EQ(gas.up, 1);
  EXPECT_EQ(gas.click, 1);
}

TEST_F(PointerTest, ReleaseWithoutPressOnlyRestoresTheLook) {
  Counts c;
  Button* b = makeButton("gas", &canvas->gameObject(), {0, 0}, {100, 100}, &c);
  // Nothing holds the button, so even with true passed the call counts an up but no click.
  b->release(true);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.click, 0);
  EXPECT_FALSE(b->held());
  ui->pointerUp(4, at({0, 0}));  // a pointer that pressed nothing calls nothing
  EXPECT_EQ(c.up, 1);
}

TEST_F(PointerTest, WhatIsOnTopTakesThePointer) {
  Counts under, over;
  Button* lower = makeButton("lower", &canvas->gameObject(), {0, 0}, {300, 300}, &under);
  EXPECT_EQ(ui->buttonAt(at({0, 0})), lower);
  EXPECT_EQ(ui->buttonAt(at({400, 0})), nullptr);

  // A later sibling is drawn over an earlier one.
  Button* upper = makeButton("upper", &canvas->gameObject(), {100, 0}, {300, 300}, &over);
  // lower spans x from -150 to 150 and upper from -50 to 250: 120 lies in both, -120 only in
  // lower.
  EXPECT_EQ(ui->buttonAt(at({120, 0})), upper);
  EXPECT_EQ(ui->buttonAt(at({-120, 0})), lower);

  // A panel on a canvas of higher order covers both; its group can let pointers through.
  Canvas* pause = makeCanvas("pause", 10);
  RectTransform* panel = makeRect("panel", &pause->gameObject(), {0.5f, 0.5f}, {}, {800, 800});
  panel->gameObject().addComponent<Image>();
  // The panel has no button, yet its image stops the search, so the result is null and not the
  // button beneath.
  EXPECT_EQ(ui->buttonAt(at({-120, 0})), nullptr);
  auto* group = panel->gameObject().addComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(ui->buttonAt(at({-120, 0})), lower);
  // An image that catches no pointers does not block either.
  group->blocksRaycasts = true;
  // Blocking is switched back on in the group first, so only the image's own flag can let the
  // pointer through here.
  panel->gameObject().getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui->buttonAt(at({-120, 0})), lower);

  // Hidden, non-interactable, and inside a non-interactable group: not pressed.
  pause->gameObject().setActive(false);
  upper->gameObject().setActive(false);
  EXPECT_EQ(ui->buttonAt(at({120, 0})), lower);
  lower->interactable = false;
  EXPECT_EQ(ui->buttonAt(at({0, 0})), nullptr);
  lower->interactable = true;
  // lower is interactable again by its own flag, so the null result below comes from the group on
  // its ancestor alone.
  canvas->gameObject().addComponent<CanvasGroup>()->interactable = false;
  EXPECT_EQ(ui->buttonAt(at({0, 0})), nullptr);
  EXPECT_EQ(findActiveButton("lower"), nullptr);
  // Existence ignores state: lower is barred by the group and upper is switched off, yet both are
  // found.
  EXPECT_TRUE(buttonExists("lower"));
  EXPECT_TRUE(buttonExists("upper"));
  EXPECT_FALSE(buttonExists("nothing"));
}

TEST_F(PointerTest, ScaledTabCatchesPointersOverItsScaledArea) {
  Counts c;
  Button* tab = makeButton("tab", &canvas->gameObject(), {0, 0}, {100, 100}, &c);
  EXPECT_EQ(ui->buttonAt(at({58, 0})), nullptr);
  tab->transform().setLocalScale({1.2f, 1.2f, 1});
  // Half the width grows from 50 to 50 * 1.2 = 60, so 58 is now inside and 62 still outside.
  EXPECT_EQ(ui->buttonAt(at({58, 0})), tab);
  EXPECT_EQ(ui->buttonAt(at({62, 0})), nullptr);
}

TEST_F(PointerTest, FocusWalksTheTopmostCanvasWithButtons) {
  Counts a, b;
  makeButton("restart", &canvas->gameObject(), {-200, 0}, {100, 100}, &a);
  makeButton("menu", &canvas->gameObject(), {200, 0}, {100, 100}, &b);
  Canvas* empty = makeCanvas("loading", 20);  // a canvas without buttons does not take focus
  makeRect("bar", &empty->gameObject(), {0.5f, 0.5f}, {}, {100, 10});

  // With nothing focused yet, a step forward lands on the first button made.
  EXPECT_TRUE(ui->moveFocus(1));
  EXPECT_EQ(ui->focused()->gameObject().name, "restart");
  ui->moveFocus(1);
  EXPECT_EQ(ui->focused()->gameObject().name, "menu");
  ui->moveFocus(1);
  EXPECT_EQ(ui->focused()->gameObject().name, "restart");
  // Stepping back from the first button wraps to the last, so the click below must count for menu
  // and not for restart.
  ui->moveFocus(-1);
  EXPECT_TRUE(ui->clickFocused());
  EXPECT_EQ(b.down, 1);
  EXPECT_EQ(b.up, 1);
  EXPECT_EQ(b.click, 1);
  EXPECT_EQ(a.click, 0);
}

// Components that listen for named messages, as the results screen's strips do.
struct Listener : Component {
  // Borrowed from the test, which keeps the counter alive while messages are sent.
  int* count;
  explicit Listener(int* c) : count(c) {}
  bool onMessage(std::string_view name) override {
    if (name != "Animate") return false;
    ++*count;
    return true;
  }
};

TEST_F(PointerTest, NamedMessagesReachOnlyActiveDescendants) {
  int shown = 0, hidden = 0, deep = 0, outside = 0;
  RectTransform* panel = makeRect("panel", &canvas->gameObject(), {0.5f, 0.5f}, {}, {500, 500});
  RectTransform* a = makeRect("a", &panel->gameObject(), {0, 0}, {}, {10, 10});
  RectTransform* b = makeRect("b", &panel->gameObject(), {0, 0}, {}, {10, 10});
  RectTransform* c = makeRect("c", &a->gameObject(), {0, 0}, {}, {10, 10});
  RectTransform* d = makeRect("d", &canvas->gameObject(), {0, 0}, {}, {10, 10});
  a->gameObject().addComponent<Listener>(&shown);
  b->gameObject().addComponent<Listener>(&hidden);
  c->gameObject().addComponent<Listener>(&deep);
  d->gameObject().addComponent<Listener>(&outside);
  // b has a listener like the others, so being inactive is all that keeps the message from it.
  b->gameObject().setActive(false);
  panel->gameObject().broadcastMessage("Animate");
  panel->gameObject().broadcastMessage("GetNumber");  // nobody handles it: no effect
  EXPECT_EQ(shown, 1);
  // c sits below a, whose listener returned true: handling a message does not stop it from going
  // deeper.
  EXPECT_EQ(deep, 1);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace dv::test
