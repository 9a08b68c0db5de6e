/*
 * Sorts and trims the archives it is given, builds the fixed frame of the screen once, and
 * rebuilds the rows under list_ whenever the page or the list changes. Row buttons lead to select,
 * which ends the screen with that archive's id; adding and closing end it too, all through finish.
 * Deleting is different: it passes the id to the caller and leaves the screen open, and the row
 * goes away when removeArchive is called.
 */
#include "platform/services/ArchiveListScreen.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/ScreenKit.h"
#include "platform/services/ScreenText.h"
#include "platform/services/ServiceNames.h"

namespace dv::stores {

namespace {
constexpr float kRowHeight = 130;
constexpr float kWidth = 1100;
}  // namespace

ArchiveListScreen* ArchiveListScreen::open(std::vector<ArchiveRecord> archives, Options options, const ScreenLook& look,
                                           std::function<void(ArchiveListChoice)> onChoice,
                                           std::function<void(const std::string&)> onDelete) {
  GameObject* root = ScreenKit::canvasRoot(names::kArchiveScreen, ScreenKit::kScreenOrder, look.backdrop);
  auto* s = root->addComponent<ArchiveListScreen>();
  // Sorting comes before the cut below, so what is dropped is the archives with the lowest
  // sequence numbers. Equal numbers keep the order they came in.
  std::stable_sort(archives.begin(), archives.end(), [](const ArchiveRecord& a, const ArchiveRecord& b) { return a.sequence > b.sequence; });
  // The lower bound matters as well: a negative limit would become a huge size_t in the next line.
  // A limit of -1 gives 0 and one of 500 gives 100.
  options.maxArchives = std::clamp(options.maxArchives, 0, kMostShown);
  archives.resize(std::min(archives.size(), static_cast<size_t>(options.maxArchives)));
  s->archives_ = std::move(archives);
  s->options_ = std::move(options);
  s->look_ = look;
  s->onChoice_ = std::move(onChoice);
  s->onDelete_ = std::move(onDelete);

  Image* card = ScreenKit::panel(root, "card", {0, 0}, {kWidth + 80, 1000}, look.panel, look.panelSprite);
  GameObject* c = &card->gameObject();
  ScreenKit::panel(c, "header", {0, 430}, {kWidth + 80, 140}, look.header);
  ScreenKit::label(c, "title", s->options_.title.empty() ? std::string(texts::kArchivesTitle) : s->options_.title, {0, 445}, {kWidth, 70}, 48, look.title,
                   TextAlign::MiddleCenter, true);
  s->list_ = &ScreenKit::rect(c, "rows", {0, 0}, {kWidth, 1000})->gameObject();
  ScreenKit::button(c, names::kArchivePrevious, texts::kPrevious, {-480, -430}, {110, 84}, look, false, [s] { s->showPage(s->page_ - 1); });
  ScreenKit::button(c, names::kArchiveNext, texts::kNext, {-350, -430}, {110, 84}, look, false, [s] { s->showPage(s->page_ + 1); });
  if (s->options_.allowAdd)
    ScreenKit::button(c, names::kArchiveAdd, texts::kNewArchive, {120, -430}, {300, 96}, look, true, [s] { s->requestAdd(); });
  ScreenKit::button(c, names::kArchiveClose, texts::kClose, {420, -430}, {240, 96}, look, false, [s] { s->close(); });
  s->showPage(0);
  return s;
}

// Rounds up, and an empty list still has one page to show its message on: 0 and 5 archives give 1
// page, 6 give 2.
int ArchiveListScreen::pageCount() const {
  return std::max(1, static_cast<int>((archives_.size() + kRowsPerPage - 1) / kRowsPerPage));
}

void ArchiveListScreen::showPage(int page) {
  // Clamping here lets the previous and next buttons ask for page_ - 1 or page_ + 1 without
  // checking for the ends.
  page_ = std::clamp(page, 0, pageCount() - 1);
  // Walks a copy of the child list, so destroying children cannot upset the iteration.
  for (GameObject* child : std::vector<GameObject*>(list_->children())) {
    child->setActive(false);
    list_->scene().destroy(child);
  }
  size_t first = static_cast<size_t>(page_) * kRowsPerPage;
  for (size_t i = first; i < archives_.size() && i < first + kRowsPerPage; ++i) {
    const ArchiveRecord& a = archives_[i];
    int slot = static_cast<int>(i - first);
    // Rows step down by 140, their height plus a gap of 10: 285, 145, 5, -135 and -275.
    float y = 285 - slot * (kRowHeight + 10);
    // Makes room for the delete button: a row 910 wide centred on -95 spans -550 to 360, and the
    // button spans 380 to 550.
    float rowWidth = options_.allowDelete ? kWidth - 190 : kWidth;
    float rowX = options_.allowDelete ? -95 : 0;
    Button* row = ScreenKit::button(list_, names::row(names::kArchiveRow, slot), "", {rowX, y}, {rowWidth, kRowHeight}, look_, false,
                                    [this, i] { select(i); });
    row->gameObject().getComponent<Image>()->color = slot % 2 ? look_.rowOdd : look_.rowEven;
    GameObject* r = &row->gameObject();
    float left = -rowWidth / 2;
    if (!ScreenKit::picture(r, "cover", a.coverPath, {left + 95, 0}, {150, 106}))
      ScreenKit::panel(r, "nocover", {left + 95, 0}, {150, 106}, look_.button)->raycastTarget = false;
    float textWidth = rowWidth - 220;
    // Text starts 200 from the row's left edge, past the cover, and ends 20 short of its right
    // edge.
    float textX = left + 200 + textWidth / 2;
    ScreenKit::label(r, "description", a.description.empty() ? std::string(texts::kArchiveUntitled) : a.description, {textX, 22}, {textWidth, 50}, 32,
                     look_.title, TextAlign::MiddleLeft, true);
    ScreenKit::label(r, "details", fmt::format(fmt::runtime(texts::kArchiveDetails), localDateTime(a.modifiedMs), playedTime(a.activeTime)), {textX, -28},
                     {textWidth, 44}, 26, look_.muted, TextAlign::MiddleLeft);
    if (options_.allowDelete) {
      // Copied so that the button's callback owns the id and does not depend on the archive's
      // place in the list.
      std::string id = a.id;
      ScreenKit::button(list_, names::row(names::kArchiveDeleteRow, slot), texts::kDelete, {kWidth / 2 - 85, y}, {170, kRowHeight}, look_,
                        false, [this, id] {
                          if (onDelete_) onDelete_(id);
                        });
    }
  }
  if (archives_.empty()) ScreenKit::label(list_, "empty", texts::kNoArchives, {0, 100}, {kWidth, 60}, 34, look_.muted);
  ScreenKit::label(list_, "page", fmt::format(fmt::runtime(texts::kPageOf), page_ + 1, pageCount()), {-165, -430}, {220, 60}, 26, look_.muted);
}

void ArchiveListScreen::removeArchive(const std::string& id) {
  auto it = std::find_if(archives_.begin(), archives_.end(), [&](const ArchiveRecord& a) { return a.id == id; });
  if (it == archives_.end()) return;
  archives_.erase(it);
  // Showing the same page again also handles a last page that has emptied: removing the sixth of
  // six archives on page 1 leaves one page, and the clamp moves the list to page 0.
  showPage(page_);
}

void ArchiveListScreen::select(size_t index) {
  // An index past the end is ignored and the screen stays open.
  if (index < archives_.size()) finish({ArchiveListChoice::Kind::Selected, archives_[index].id});
}

void ArchiveListScreen::requestAdd() {
  if (options_.allowAdd) finish({ArchiveListChoice::Kind::AddRequested, {}});
}

void ArchiveListScreen::close() { finish({ArchiveListChoice::Kind::Closed, {}}); }

void ArchiveListScreen::finish(ArchiveListChoice choice) {
  if (finished_) return;
  // The first choice wins; later ones find the flag set, even when they come from inside
  // onChoice_.
  finished_ = true;
  destroy(&gameObject());
  if (onChoice_) onChoice_(std::move(choice));
}

}  // namespace dv::stores
