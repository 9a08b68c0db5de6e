/*
 * Shows a store's sign-in prompt and reports the chosen account name, or nullopt on refusal,
 * through a callback. open() builds the widgets, then makes the prompt both g_shown and the
 * receiver of typed text. Edits change name_ and call refresh() to redraw it. accept() and
 * refuse() both end in finish(), which closes the prompt and gives the answer once.
 */
#include "platform/services/SignInPrompt.h"

#include <fmt/format.h>

#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

namespace {
constexpr size_t kMaxNameLength = 32;
SignInPrompt* g_shown = nullptr;
}  // namespace

SignInPrompt* SignInPrompt::shown() { return g_shown; }

SignInPrompt* SignInPrompt::open(const std::string& storeTitle, const std::string& suggestedName, const ScreenLook& look,
                                 Answer answer) {
  GameObject* root = ScreenKit::canvasRoot(names::kSignInScreen, ScreenKit::kScreenOrder, look.backdrop);
  auto* prompt = root->addComponent<SignInPrompt>();
  prompt->answer_ = std::move(answer);
  prompt->name_ = suggestedName.substr(0, kMaxNameLength);

  Image* card = ScreenKit::panel(root, "card", {0, 0}, {900, 560}, look.panel, look.panelSprite);
  GameObject* c = &card->gameObject();
  ScreenKit::label(c, "title", fmt::format(fmt::runtime(texts::kSignInTitle), storeTitle), {0, 210}, {820, 70}, 46, look.title, TextAlign::MiddleCenter, true);
  ScreenKit::label(c, "hint", texts::kSignInHint, {0, 140}, {820, 50}, 30, look.muted);
  ScreenKit::label(c, "namecaption", texts::kAccountName, {0, 75}, {700, 40}, 26, look.muted, TextAlign::MiddleLeft);
  Button* field = ScreenKit::button(c, names::kSignInName, "", {0, 10}, {700, 84}, look, false, [] {});
  prompt->nameText_ = ScreenKit::label(&field->gameObject(), "value", "", {0, 0}, {660, 84}, 38, look.title, TextAlign::MiddleLeft);
  ScreenKit::label(c, "typehint", texts::kTypeHint, {0, -60}, {700, 36}, 24, look.muted, TextAlign::MiddleLeft);
  ScreenKit::button(c, names::kSignInRefuse, texts::kNoThanks, {-180, -185}, {320, 96}, look, false, [prompt] { prompt->refuse(); });
  ScreenKit::button(c, names::kSignInAccept, texts::kSignIn, {180, -185}, {320, 96}, look, true, [prompt] { prompt->accept(); });
  prompt->refresh();
  g_shown = prompt;
  textentry::setReceiver(prompt);
  return prompt;
}

void SignInPrompt::typeText(std::string_view text) {
  for (char ch : text) {
    if (name_.size() >= kMaxNameLength) break;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
    // dropped with the control characters.
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) name_ += ch;
  }
  refresh();
}

void SignInPrompt::erase() {
  // Takes a whole UTF-8 letter.
  while (!name_.empty()) {
    unsigned char last = static_cast<unsigned char>(name_.back());
    name_.pop_back();
    // Continuation bytes look like 10xxxxxx, so removal goes on until a lead or ASCII byte has
    // gone: for "é" (C3 A9), A9 is taken and the loop goes on, then C3 is taken and it stops.
    if ((last & 0xC0) != 0x80) break;
  }
  refresh();
}

void SignInPrompt::refresh() {
  // The bar marks the typing position and is added to the shown text alone; name_ stays as typed.
  if (nameText_) nameText_->text = name_.empty() ? "|" : name_ + "|";
}

void SignInPrompt::accept() {
  if (name_.empty()) return;
  finish(name_);
}

void SignInPrompt::refuse() { finish(std::nullopt); }

void SignInPrompt::finish(std::optional<std::string> result) {
  if (answered_) return;
  answered_ = true;
  // Cleared before the answer runs, so a callback that opens another prompt sets g_shown afresh;
  // the comparison here and in onDestroy() keeps an old prompt from clearing a newer one.
  if (g_shown == this) g_shown = nullptr;
  textentry::release(this);
  destroy(&gameObject());
  if (answer_) answer_(std::move(result));
}

void SignInPrompt::onDestroy() {
  if (g_shown == this) g_shown = nullptr;
  textentry::release(this);
}

}  // namespace dv::stores
