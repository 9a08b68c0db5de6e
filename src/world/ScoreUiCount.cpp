/*
 * Connects the results panel to a run's level-finished event. start() registers a handler and
 * keeps its token and its run, so that disabling or destroying this component can take it off
 * again. When the event fires, showScore() opens the panel and a routine fills in the labels.
 */
#include "world/ScoreUiCount.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "world/CountAnimation.h"
#include "world/RunStats.h"
#include "world/WorldKeys.h"

namespace dv {

void ScoreUiCount::start() {
  // One missing reference is enough to register nothing, so the handler can use them without
  // checks.
  if (!runStats || !totalTime || !totalKills || !totalMoney || !levelCompleted || !pauseButton) {
    log::error("{}: the results panel needs the run stats, its three labels, its panel and the pause button",
               gameObject().name);
    setEnabled(false);
    return;
  }
  token_ = runStats->levelFinished.add([this](int time, int kills, int money) { showScore(time, kills, money); });
  registeredWith_.reset(runStats);
}

void ScoreUiCount::unregister() {
  // A handler left behind would call into a destroyed panel.
  if (RunStats* stats = registeredWith_.get(); stats && token_) stats->levelFinished.remove(token_);
  // Disabling and destroying may both come here; with these cleared, the second call does nothing.
  registeredWith_.reset(nullptr);
  token_ = 0;
}

void ScoreUiCount::onDisable() { unregister(); }
void ScoreUiCount::onDestroy() { unregister(); }

void ScoreUiCount::showScore(int time, int kills, int money) {
  pauseButton->setActive(false);
  levelCompleted->setActive(true);
  startRoutine(displayResults(time, kills, money));
}

Routine ScoreUiCount::displayResults(int time, int kills, int money) {
  // Waits in real time, so a stopped game clock can't hold the results back.
  co_await waitRealtime(0);
  totalTime->setText(CountAnimation::formatFixed(time, 0));
  totalKills->setText(CountAnimation::formatFixed(kills, 2));
  totalMoney->setText(CountAnimation::formatFixed(money, 0));
  levelCompleted->broadcastMessage(messages::kAnimate);
  // Sent after the labels are filled, because the counters read their number back from them.
  levelCompleted->broadcastMessage(messages::kGetNumber);
}

}  // namespace dv
