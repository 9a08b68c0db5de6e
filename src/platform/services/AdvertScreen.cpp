/*
 * Builds the advert's widgets in code and then runs as a component on their root object. Each
 * update adds unscaled frame time to the elapsed total, redraws the countdown and bar from it, and
 * checks whether the advert is over. The timer and the close button both end in finish, which
 * reports the result through onEnd_ once.
 */
#include "platform/services/AdvertScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

AdvertScreen* AdvertScreen::open(const AdvertCard& card, Playback playback, const ScreenLook& look, std::function<void(bool)> onEnd) {
  GameObject* root = ScreenKit::canvasRoot(names::kAdvertScreen, ScreenKit::kAdvertOrder, Color{0.05f, 0.06f, 0.08f, 1});
  auto* s = root->addComponent<AdvertScreen>();
  s->playback_ = playback;
  s->onEnd_ = std::move(onEnd);

  Image* frame = ScreenKit::panel(root, "card", {0, 10}, {1000, 760}, look.panel, look.panelSprite);
  GameObject* f = &frame->gameObject();
  ScreenKit::label(f, "sponsor", card.sponsor, {0, 330}, {900, 60}, 34, look.muted, TextAlign::MiddleCenter, true);
  Image* pic = ScreenKit::panel(f, "picture", {0, 30}, {900, 500}, card.picture ? Color{1, 1, 1, 1} : look.header, card.picture);
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  ScreenKit::label(f, "line", card.line, {0, -300}, {900, 60}, 34, look.title);

  ScreenKit::panel(root, "track", {0, -470}, {1600, 14}, Color{1, 1, 1, 0.18f});
  s->bar_ = ScreenKit::panel(root, "progress", {0, -470}, {1600, 14}, look.accent);
  s->bar_->type = ImageType::Filled;
  s->bar_->fillMethod = FillMethod::Horizontal;
  s->countdown_ = ScreenKit::label(root, "countdown", "", {-300, -60}, {520, 70}, 36, Color{1, 1, 1, 1}, TextAlign::MiddleRight, true);
  // Both anchors at (1, 1) pin the countdown to the top right corner, so its offset of (-300, -60)
  // leads inwards from there.
  s->countdown_->gameObject().getComponent<RectTransform>()->anchorMin = {1, 1};
  s->countdown_->gameObject().getComponent<RectTransform>()->anchorMax = {1, 1};
  ScreenLook closeLook = look;
  closeLook.button = Color{1, 1, 1, 0.16f};
  closeLook.buttonText = Color{1, 1, 1, 1};
  s->close_ = ScreenKit::button(root, names::kAdvertClose, texts::kAdvertClose, {130, -60}, {220, 84}, closeLook, false, [s] { s->closeEarly(); });
  auto* closeRect = s->close_->gameObject().getComponent<RectTransform>();
  closeRect->anchorMin = closeRect->anchorMax = {0, 1};
  s->close_->interactable = playback.closable;
  // The countdown was created with empty text; this fills it in before the first update.
  s->refresh();
  return s;
}

double AdvertScreen::remaining() const { return std::max(0.0, playback_.seconds - elapsed_); }

void AdvertScreen::refresh() {
  double left = remaining();
  // Rounded up, so 0.3 seconds left still counts as 1 and the number does not reach 0 while time
  // remains.
  countdown_->text = left > 0 ? fmt::format(fmt::runtime(texts::kRewardIn), static_cast<int>(std::ceil(left))) : std::string(texts::kRewardEarned);
  // An advert of zero length shows a full bar instead of dividing by zero.
  bar_->fillAmount = playback_.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed_ / playback_.seconds)) : 1;
}

void AdvertScreen::update() {
  if (finished_) return;
  elapsed_ += Time::unscaledDeltaTime();
  refresh();
  // The upper bound lets the end win when one long frame passes both marks: with closeAfter 1.5
  // and 5 seconds in all, a step from 1 to 6 counts as watched.
  if (playback_.closeAfter >= 0 && elapsed_ >= playback_.closeAfter && elapsed_ < playback_.seconds) {
    finish(false);
  } else if (elapsed_ >= playback_.seconds) {
    finish(true);
  }
}

void AdvertScreen::closeEarly() {
  // Checks closable again because this can be called without the button. With no time left the
  // close counts as watched, as for a zero-length advert closed before its first update.
  if (!finished_ && playback_.closable) finish(remaining() <= 0);
}

void AdvertScreen::finish(bool watched) {
  if (finished_) return;
  // Set before the callback runs, so a close or update arriving from inside it cannot report a
  // second result.
  finished_ = true;
  destroy(&gameObject());
  if (onEnd_) onEnd_(watched);
}

}  // namespace dv::stores
