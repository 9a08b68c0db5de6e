/*
 * Shows the level's best time when the run ends. start() clears the label, hides the race button
 * and subscribes show() to levelFinished; show() asks the current ReplayDirector how the finish
 * compares, and does nothing without one.
 */
#include "run/BestTimeBadge.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "run/PauseMenu.h"
#include "run/ReplayDirector.h"
#include "run/RunKeys.h"
#include "world/RunStats.h"

namespace dv {

void BestTimeBadge::start() {
  if (!runStats || !label || !raceButton || !menu) {
    log::error("{}: the best time needs the run stats, its label, the race button and the pause menu",
               gameObject().name);
    setEnabled(false);
    return;
  }
  label->setText("");
  raceButton->setActive(false);
  // The token is what onDestroy() needs to unsubscribe; it stays 0 when start() stopped early, so
  // nothing is removed then.
  token_ = runStats->levelFinished.add([this](int, int, int) { show(); });
}

void BestTimeBadge::onDestroy() {
  if (runStats && token_) runStats->levelFinished.remove(token_);
  token_ = 0;
}

void BestTimeBadge::show() {
  ReplayDirector* director = ReplayDirector::current();
  if (!director) return;
  bool newBest = director->finishBeatsBest();
  if (newBest) {
    label->setText(texts::kNewBest);
  } else if (auto best = director->best(level)) {
    label->setText(texts::kBestPrefix + std::to_string(best->finishSeconds));
  }
  raceButton->setActive(newBest);
  report::event(keys::kBestField, {{keys::kLevelField, level}, {keys::kNewBestField, newBest}});
}

void BestTimeBadge::race() {
  // The ghost setting goes in first, so it is already stored when the level starts again.
  PreferenceStore::instance().setInt(keys::kShowGhost, 1);
  menu->restart();
}

}  // namespace dv
