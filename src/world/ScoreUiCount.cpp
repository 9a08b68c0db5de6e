#include "world/ScoreUiCount.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "run/carcontroller.h"
#include "world/CountAnimation.h"

namespace dv {

void ScoreUiCount::start() {
  token_ = carcontroller::OnLevelFinished.add([this](int time, int kills, int money) { ShowScore(time, kills, money); });
}

void ScoreUiCount::unregister() {
  // The event outlives the scene: a handler left behind would call into a destroyed panel.
  if (token_) carcontroller::OnLevelFinished.remove(token_);
  token_ = 0;
}

void ScoreUiCount::onDisable() { unregister(); }
void ScoreUiCount::onDestroy() { unregister(); }

void ScoreUiCount::ShowScore(int time, int kills, int money) {
  if (pausebutton) pausebutton->setActive(false);
  if (levelcompleted) levelcompleted->setActive(true);
  startRoutine(DisplayResults(time, kills, money));
}

Routine ScoreUiCount::DisplayResults(int time, int kills, int money) {
  co_await waitRealtime(0);
  if (TotalTime) TotalTime->setText(CountAnimation::formatFixed(time, 0));
  if (TotalKills) TotalKills->setText(CountAnimation::formatFixed(kills, 2));
  if (TotalMoney) TotalMoney->setText(CountAnimation::formatFixed(money, 0));
  if (levelcompleted) {
    levelcompleted->broadcastMessage("Animate");
    levelcompleted->broadcastMessage("GetNumber");
  }
}

}  // namespace dv
