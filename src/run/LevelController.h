#pragma once
// The level's hub: opens the save file, spawns the chosen car, finds the goal, moves the
// progress bar, drops zombies ahead of the car, banks a run's totals, starts the next level
// and shows the level's toasts.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace dv {

class GameObject;
class Text;
class Slider;
class SaveFile;
class ObjectPooler;
class PauseMenu;
class UiController;
class RunStats;

class LevelController : public Component {
 public:
  LevelController();
  ~LevelController() override;

  // Set by the level builder.
  PauseMenu* pauseMenu = nullptr;
  UiController* uiController = nullptr;
  /// The run's own state, on this controller's object.
  RunStats* runStats = nullptr;
  Text* toast = nullptr;
  Slider* slider = nullptr;

  ObjectPooler* pooler = nullptr;
  GameObject* player = nullptr;
  GameObject* goal = nullptr;
  std::string carName;
  /// How far ahead of the car zombies drop in, in world units.
  float spawnDistance = 50;
  /// Height the car is placed at when the level starts, in world units.
  float carSpawnHeight = 2;
  /// Seconds of game time between two zombie drops.
  float spawnRate = 1;
  /// Game time of the next zombie drop, in seconds.
  float nextSpawn = 0;
  /// The goal's x, in world units: the progress bar's full length.
  float levelLength = 1;
  std::unique_ptr<SaveFile> saveFile;
  /// The save file the run opens: the player's, or a scratch one while a record plays back.
  std::string saveFileName;

  /// Set by the advert code: plays a rewarded advert for the next level. Without it, next()
  /// loads the level stored under keys::kNextLevel at once (what the advert flow does when no
  /// advert can be shown).
  static std::function<void()> playNextLevelAdvert;
  /// Set by the store router: reports a leaderboard score. Without it the score is logged.
  static std::function<void(long long)> reportScore;

  void start() override;
  void update() override;
  void onDestroy() override;

  void spawnCar();
  void spawnZombies();
  void bankScore(int money, int killedZombies, int playTime);
  void next();
  void showToast(const std::string& text, float duration);

  /// The live controller of the active level, or null.
  static LevelController* current();

 private:
  Routine toastRoutine(std::string text, float duration);
  /// The toasts on their way, with their texts.
  std::vector<std::pair<std::string, RoutineHandle>> toasts_;
  Routine fadeInAndOut(Text* target, bool fadeIn, float duration, Color color);
};

}  // namespace dv
