/*
 * Lists the newest saved games as clickable rows and hands back the picked one, or nothing on
 * cancel. open() sorts and trims its own copy of the list, stores it in games_ and then builds one
 * row per entry. A row remembers only its index, so games_ must keep its order while the screen is
 * up. choose() and cancel() both go through finish(), which answers once.
 */
#include "platform/services/SavedGameChooser.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ScreenText.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

namespace {
constexpr float kRowHeight = 124;
constexpr float kWidth = 1100;
}  // namespace

SavedGameChooser* SavedGameChooser::open(const std::string& title, std::vector<SavedGameRecord> games, int maxShown,
                                         const ScreenLook& look, Choice choice) {
  GameObject* root = ScreenKit::canvasRoot(names::kSavedGameScreen, ScreenKit::kScreenOrder, look.backdrop);
  auto* s = root->addComponent<SavedGameChooser>();
  // Newest means highest sequence, not latest modifiedMs; records with equal sequence keep the
  // order they came in.
  std::stable_sort(games.begin(), games.end(), [](const SavedGameRecord& a, const SavedGameRecord& b) { return a.sequence > b.sequence; });
  // The clamp turns a negative maxShown into 0 before the cast, which would otherwise make it
  // huge. The min with games.size() keeps resize() from adding blank records: 3 games with
  // maxShown 10 stay 3, while 8 games become 5.
  games.resize(std::min(games.size(), static_cast<size_t>(std::clamp(maxShown, 0, kMostShown))));
  s->games_ = std::move(games);
  s->choice_ = std::move(choice);

  Image* card = ScreenKit::panel(root, "card", {0, 0}, {kWidth + 80, 1000}, look.panel, look.panelSprite);
  GameObject* c = &card->gameObject();
  ScreenKit::panel(c, "header", {0, 430}, {kWidth + 80, 140}, look.header);
  ScreenKit::label(c, "title", title, {0, 445}, {kWidth, 70}, 48, look.title, TextAlign::MiddleCenter, true);
  for (size_t i = 0; i < s->games_.size(); ++i) {
    const SavedGameRecord& g = s->games_[i];
    // Rows step down by 134, so five sit at 280, 146, 12, -122 and -256; the last ends at -318,
    // above the Cancel button's top edge at -382.
    float y = 280 - static_cast<float>(i) * (kRowHeight + 10);
    Button* row = ScreenKit::button(c, names::row(names::kSavedGameRow, static_cast<int>(i)), "", {0, y}, {kWidth, kRowHeight},
                                    look, false, [s, i] { s->choose(i); });
    row->gameObject().getComponent<Image>()->color = i % 2 ? look.rowOdd : look.rowEven;
    GameObject* r = &row->gameObject();
    if (!ScreenKit::picture(r, "cover", g.coverPath, {-460, 0}, {150, 102}))
      ScreenKit::panel(r, "nocover", {-460, 0}, {150, 102}, look.button)->raycastTarget = false;
    std::string description = g.description.empty() ? g.name : g.description;
    ScreenKit::label(r, "description", description, {110, 24}, {840, 50}, 32, look.title, TextAlign::MiddleLeft, true);
    ScreenKit::label(r, "details", fmt::format(fmt::runtime(texts::kSavedGameDetails), playedTime(g.playedTimeMs), localDateTime(g.modifiedMs)), {110, -30},
                     {840, 44}, 26, look.muted, TextAlign::MiddleLeft);
  }
  if (s->games_.empty()) ScreenKit::label(c, "empty", texts::kNoSavedGames, {0, 100}, {kWidth, 60}, 34, look.muted);
  ScreenKit::button(c, names::kSavedGameCancel, texts::kCancel, {380, -430}, {280, 96}, look, false, [s] { s->cancel(); });
  return s;
}

void SavedGameChooser::choose(size_t index) {
  // An index past the list is ignored and the screen stays open.
  if (index < games_.size()) finish(games_[index]);
}

void SavedGameChooser::cancel() { finish(std::nullopt); }

// The result is a copy made by the caller, so it does not depend on games_ once the object is
// destroyed.
void SavedGameChooser::finish(std::optional<SavedGameRecord> result) {
  if (finished_) return;
  finished_ = true;
  destroy(&gameObject());
  if (choice_) choice_(std::move(result));
}

}  // namespace dv::stores
