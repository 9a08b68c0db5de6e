/*
 * Shows a ranked score list as pages on a screen built in code. open picks out the player's own
 * row, cuts the list and builds the fixed frame once; after that showPage redraws just the rows
 * and the page label, both at opening and from the two paging buttons. close destroys the screen
 * and then tells the opener.
 */
#include "platform/services/LeaderboardScreen.h"

#include <fmt/format.h>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

namespace {
constexpr float kRowHeight = 58;
constexpr float kListTop = 250;
constexpr float kWidth = 1100;
}  // namespace

LeaderboardScreen* LeaderboardScreen::open(const std::string& title, std::vector<LeaderboardRow> rows, const std::string& ownId,
                                           const ScreenLook& look, std::function<void()> onClosed) {
  GameObject* root = ScreenKit::canvasRoot(names::kLeaderboardScreen, ScreenKit::kScreenOrder, look.backdrop);
  auto* s = root->addComponent<LeaderboardScreen>();
  // This search must come before the cut below: a player at rank 150 is dropped from the list, and
  // own_ is then the one copy left to show.
  for (const LeaderboardRow& r : rows)
    if (r.playerId == ownId) s->own_ = r;
  if (rows.size() > static_cast<size_t>(kTop)) rows.resize(kTop);
  s->title_ = title;
  s->rows_ = std::move(rows);
  s->ownId_ = ownId;
  s->look_ = look;
  s->onClosed_ = std::move(onClosed);
  s->build();
  // Open on the page that holds the player's own row.
  for (size_t i = 0; i < s->rows_.size(); ++i)
    if (s->rows_[i].playerId == ownId) s->page_ = static_cast<int>(i) / kRowsPerPage;
  // A player at index 37 opens on page 37 / 10 = 3, shown as page 4. One outside the list leaves
  // page_ at 0.
  s->showPage(s->page_);
  return s;
}

int LeaderboardScreen::pageCount() const {
  // Rounds up: 41 rows give (41 + 9) / 10 = 5 pages. An empty list still counts as one page, which
  // keeps the upper bound of the clamp in showPage at 0.
  return std::max(1, static_cast<int>((rows_.size() + kRowsPerPage - 1) / kRowsPerPage));
}

void LeaderboardScreen::build() {
  GameObject* root = &gameObject();
  Image* card = ScreenKit::panel(root, "card", {0, 0}, {kWidth + 80, 1000}, look_.panel, look_.panelSprite);
  GameObject* c = &card->gameObject();
  ScreenKit::panel(c, "header", {0, 430}, {kWidth + 80, 140}, look_.header);
  ScreenKit::label(c, "title", title_, {0, 445}, {kWidth, 70}, 48, look_.title, TextAlign::MiddleCenter, true);
  ScreenKit::label(c, "rankcaption", texts::kRank, {-460, 300}, {140, 40}, 26, look_.muted);
  ScreenKit::label(c, "namecaption", texts::kPlayer, {-70, 300}, {520, 40}, 26, look_.muted, TextAlign::MiddleLeft);
  ScreenKit::label(c, "scorecaption", texts::kScore, {380, 300}, {300, 40}, 26, look_.muted, TextAlign::MiddleRight);
  // Holds what showPage redraws, so clearing its children leaves the captions and buttons alone.
  list_ = &ScreenKit::rect(c, "rows", {0, 0}, {kWidth, 1000})->gameObject();
  // The buttons pass page_ - 1 or page_ + 1 unchecked; showPage clamps it, so paging past either
  // end redraws the same page.
  ScreenKit::button(c, names::kLeaderboardPrevious, texts::kPrevious, {-420, -430}, {120, 84}, look_, false, [this] { showPage(page_ - 1); });
  ScreenKit::button(c, names::kLeaderboardNext, texts::kNext, {-280, -430}, {120, 84}, look_, false, [this] { showPage(page_ + 1); });
  ScreenKit::button(c, names::kLeaderboardClose, texts::kClose, {380, -430}, {280, 96}, look_, true, [this] { close(); });
}

void LeaderboardScreen::showPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  // Walks a copy of the child list, since destroying children may change the original.
  for (GameObject* child : std::vector<GameObject*>(list_->children())) {
    child->setActive(false);
    list_->scene().destroy(child);
  }
  // The slot may be fractional. Slot 0 lies at y 250 and slot 9 at -272.
  auto row = [&](const LeaderboardRow& r, float slot, Color background) {
    float y = kListTop - slot * kRowHeight;
    GameObject* o = &ScreenKit::panel(list_, fmt::format("row{}", static_cast<int>(slot)), {0, y}, {kWidth, kRowHeight - 4}, background)->gameObject();
    ScreenKit::label(o, "rank", fmt::format(fmt::runtime(texts::kRankValue), r.rank), {-460, 0}, {140, kRowHeight}, 30, look_.title, TextAlign::MiddleCenter, true);
    std::string name = r.playerId == ownId_ ? fmt::format(fmt::runtime(texts::kOwnName), r.name) : r.name;
    ScreenKit::label(o, "name", name, {-70, 0}, {520, kRowHeight}, 30, look_.text, TextAlign::MiddleLeft, r.playerId == ownId_);
    ScreenKit::label(o, "score", fmt::format("{}", r.score), {380, 0}, {300, kRowHeight}, 30, look_.title, TextAlign::MiddleRight, true);
  };
  size_t first = static_cast<size_t>(page_) * kRowsPerPage;
  bool ownShown = false;
  for (size_t i = first; i < rows_.size() && i < first + kRowsPerPage; ++i) {
    bool own = rows_[i].playerId == ownId_;
    ownShown |= own;
    row(rows_[i], static_cast<float>(i - first), own ? look_.ownRow : (i % 2 ? look_.rowOdd : look_.rowEven));
  }
  if (rows_.empty())
    ScreenKit::label(list_, "empty", texts::kNoScores, {0, 100}, {kWidth, 60}, 34, look_.muted);
  // Slot 10.5 puts the row at 250 - 609 = -359, half a row lower than the next list row would be,
  // which sets it apart from the page.
  if (own_ && !ownShown) row(*own_, kRowsPerPage + 0.5f, look_.ownRow);
  ScreenKit::label(list_, "page", fmt::format(fmt::runtime(texts::kPageOf), page_ + 1, pageCount()), {-60, -430}, {260, 60}, 26, look_.muted);
}

void LeaderboardScreen::close() {
  // Set before onClosed_ runs, so a second close, even from inside the handler, does nothing.
  if (closed_) return;
  closed_ = true;
  destroy(&gameObject());
  if (onClosed_) onClosed_();
}

}  // namespace dv::stores
