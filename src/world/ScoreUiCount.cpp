#include "world/ScoreUiCount.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"
#include "world/CountAnimation.h"

namespace dv {

void ScoreUiCount::start() {
  token_ = CarController::levelFinishedEvent.add([this](int time, int kills, int money) { showScore(time, kills, money); });
}

void ScoreUiCount::unregister() {
  // The event outlives the scene: a handler left behind would call into a destroyed panel.
  if (token_) CarController::levelFinishedEvent.remove(token_);
  token_ = 0;
}

void ScoreUiCount::onDisable() { unregister(); }
void ScoreUiCount::onDestroy() { unregister(); }

void ScoreUiCount::showScore(int time, int kills, int money) {
  if (pauseButton) pauseButton->setActive(false);
  if (levelCompleted) levelCompleted->setActive(true);
  startRoutine(displayResults(time, kills, money));
}

Routine ScoreUiCount::displayResults(int time, int kills, int money) {
  co_await waitRealtime(0);
  if (totalTime) totalTime->setText(CountAnimation::formatFixed(time, 0));
  if (totalKills) totalKills->setText(CountAnimation::formatFixed(kills, 2));
  if (totalMoney) totalMoney->setText(CountAnimation::formatFixed(money, 0));
  if (levelCompleted) {
    levelCompleted->broadcastMessage("Animate");
    levelCompleted->broadcastMessage("GetNumber");
  }
}

}  // namespace dv
