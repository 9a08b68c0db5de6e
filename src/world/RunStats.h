#pragma once
// What one level run keeps while it lasts: the money and kills it has earned, whether a menu
// has stopped the game, whether zombies may drop in, whether the camera has started to zoom
// out for the finish, and the level-finished event. It sits on the level controller's
// object, so every level scene has its own and a new level starts from zero.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "world/LevelEvent.h"

namespace dv {

class GameObject;

class RunStats : public Component {
 public:
  /// Money earned in this run (coins and zombies), not banked yet.
  int money = 0;
  /// Zombies killed in this run.
  int kills = 0;
  /// A menu has stopped the game (the explosion's slow motion leaves the time scale alone).
  bool paused = false;
  /// Zombies may drop in ahead of the car (off while the car crawls).
  bool canSpawn = false;
  /// The level is finished and the camera widens its view.
  bool cameraZoomOut = false;
  /// The car has reached the goal: no failure menu opens from then on.
  bool goalReached = false;
  /// The results panel's numbers, taken when the level finished; banking a finished run
  /// adds these, so the save gets what the player was shown.
  bool resultsShown = false;
  int resultTime = 0, resultKills = 0, resultMoney = 0;
  /// The run has been added to the saved totals; a run is banked at most once.
  bool banked = false;
  /// Raised once when the level is finished: the run's time in whole seconds, kills and money.
  LevelEvent<int, int, int> levelFinished;

  /// Pays money for a kill and counts it.
  void addKill(int reward) {
    money = saturatingAdd(money, reward);
    kills = saturatingAdd(kills, 1);
  }
  /// Pays money for a coin or anything else picked up.
  void addMoney(int amount) { money = saturatingAdd(money, amount); }

  /// The run stats of the scene an object belongs to, or null in a scene without a run.
  static RunStats* inSceneOf(const GameObject& object);
};

}  // namespace dv
