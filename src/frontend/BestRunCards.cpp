/*
 * Fills in the stars under the map's level markers once, in start(), then has update() follow the
 * card strip and show or hide the watch button as the card changes. watch() asks the replay
 * director to play the best run of the card on show. Card indexes count from 0 and levels from 1,
 * hence the + 1 throughout.
 */
#include "frontend/BestRunCards.h"

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Image.h"
#include "run/ReplayDirector.h"
#include "services/StoreRouter.h"
#include "world/Levels.h"

namespace dv {

namespace {
constexpr Color kUnearned{0.16f, 0.2f, 0.26f, 0.8f};
}

void BestRunCards::start() {
  // update() uses both pointers without checking them, so the component turns itself off when
  // either is missing.
  if (!cards || !watchButton) {
    log::error("{}: the best-run cards need the card strip and the watch button", gameObject().name);
    setEnabled(false);
    return;
  }
  SaveFile save(keys::save::kFile);
  for (size_t i = 0; i < markerStars.size(); ++i) {
    int earned = save.loadInt(keys::starsKey(static_cast<int>(i) + 1), 0);
    for (int s = 0; s < 3; ++s) {
      Image* star = markerStars[i][static_cast<size_t>(s)];
      if (!star) continue;
      // A level never finished shows no stars at all.
      star->gameObject().setActive(earned > 0);
      // With 2 earned, stars 0 and 1 are drawn white and star 2 gets the dim colour.
      star->color = s < earned ? Color{1, 1, 1, 1} : kUnearned;
    }
  }
  watchButton->setActive(false);
}

void BestRunCards::update() {
  int level = cards->current() + 1;
  // The best-file lookup runs only when the card changes; shownLevel_ starts at -1, which no level
  // equals, so the first frame does it too.
  if (level == shownLevel_) return;
  shownLevel_ = level;
  ReplayDirector* director = ReplayDirector::current();
  // A record that cannot be played still shows the button: pressing it says why.
  watchButton->setActive(director && ReplayDirector::hasBestFile(levels::sceneName(level)));
}

void BestRunCards::watch() {
  ReplayDirector* director = ReplayDirector::current();
  std::string why;
  if (director && !director->playBest(levels::sceneName(cards->current() + 1), keys::scenes::kMap, &why) &&
      StoreRouter::instance)
    StoreRouter::instance->showToast(texts::kReplayRefusedPrefix + why, noteSeconds);
}

}  // namespace dv
