/*
 * Builds the rating screen out of ScreenKit parts and reports one number through onDone_. The
 * buttons hold a raw pointer to the component and call setStars(), submit() or notNow().
 * setStars() may run many times and only repaints and stores the choice; submit() and notNow()
 * both end in finish(), which closes the screen and answers once.
 */
#include "platform/services/ReviewScreen.h"

#include <fmt/format.h>

#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

ReviewScreen* ReviewScreen::open(const std::string& appTitle, const ScreenLook& look, std::function<void(int)> onDone) {
  GameObject* root = ScreenKit::canvasRoot(names::kReviewScreen, ScreenKit::kScreenOrder, look.backdrop);
  auto* s = root->addComponent<ReviewScreen>();
  s->look_ = look;
  s->onDone_ = std::move(onDone);
  Image* card = ScreenKit::panel(root, "card", {0, 0}, {960, 600}, look.panel, look.panelSprite);
  GameObject* c = &card->gameObject();
  ScreenKit::label(c, "title", fmt::format(fmt::runtime(texts::kReviewTitle), appTitle), {0, 220}, {880, 70}, 46, look.title, TextAlign::MiddleCenter, true);
  ScreenKit::label(c, "hint", texts::kReviewHint, {0, 150}, {880, 50}, 30, look.muted);
  for (int i = 0; i < 5; ++i) {
    // Offsets run -300, -150, 0, 150, 300 around the card's centre, and the lambda passes i + 1 so
    // ratings start at 1.
    Button* star = ScreenKit::button(c, names::row(names::kReviewStar, i + 1), "", {(i - 2) * 150.0f, 20}, {130, 130}, look, false,
                                     [s, i] { s->setStars(i + 1); });
    // The button's own image turns fully transparent, leaving the glyph as the visible star;
    // setStars() later finds that glyph by name through this image.
    star->gameObject().getComponent<Image>()->color = Color{0, 0, 0, 0};
    ScreenKit::label(&star->gameObject(), "glyph", texts::kStar, {0, 0}, {130, 130}, 110, look.starOff);
    s->starImages_[i] = star->gameObject().getComponent<Image>();
  }
  ScreenKit::button(c, names::kReviewNotNow, texts::kNotNow, {-190, -200}, {320, 96}, look, false, [s] { s->notNow(); });
  s->submitButton_ = ScreenKit::button(c, names::kReviewSubmit, texts::kSubmit, {190, -200}, {320, 96}, look, true, [s] { s->submit(); });
  s->submitButton_->interactable = false;
  return s;
}

void ReviewScreen::setStars(int stars) {
  stars_ = std::clamp(stars, 1, 5);
  for (int i = 0; i < 5; ++i) {
    if (auto* glyph = starImages_[i]->gameObject().findChild("glyph")) glyph->getComponent<Text>()->color = i < stars_ ? look_.star : look_.starOff;
  }
  submitButton_->interactable = true;
}

void ReviewScreen::submit() {
  // The disabled button does not protect direct callers, and a 0 passed on would read as "Not
  // now".
  if (stars_ > 0) finish(stars_);
}

void ReviewScreen::notNow() { finish(0); }

// finished_ is set before the callback, so a handler that calls back in gets no second answer.
// onDone_ is read after destroy(), which relies on the component outliving that call.
void ReviewScreen::finish(int stars) {
  if (finished_) return;
  finished_ = true;
  destroy(&gameObject());
  if (onDone_) onDone_(stars);
}

}  // namespace dv::stores
