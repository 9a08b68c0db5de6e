#pragma once
// The results screen's driver: on the car's level-finished event it hides the pause button,
// shows the level-completed panel and, one frame later, fills the time, kills and money
// labels and tells the panel's slides and counters to run.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace dv {

class Text;
class GameObject;
class RunStats;

class ScoreUiCount : public Component {
 public:
  Text* totalTime = nullptr;
  Text* totalKills = nullptr;
  Text* totalMoney = nullptr;
  GameObject* levelCompleted = nullptr;
  GameObject* pauseButton = nullptr;
  /// The run whose finish the panel shows; set by the results builder.
  RunStats* runStats = nullptr;

  void start() override;
  void onDisable() override;
  void onDestroy() override;

  void showScore(int time, int kills, int money);
  Routine displayResults(int time, int kills, int money);

 private:
  void unregister();
  uint64_t token_ = 0;
  /// The run stats the handler is registered with; they may go before the panel does.
  Ref<RunStats> registeredWith_;
};

}  // namespace dv
