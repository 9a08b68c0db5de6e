#pragma once
// The level's menu panel in four roles: pause, and the three failure menus the car opens
// (flipped, too slow, out of fuel). Each role stops the game, swaps the visible buttons and
// sets the title; a failure menu also tells the advert dispatcher which reward a continue
// advert pays. resume() brings the run back; the other buttons leave the level through an
// asynchronous load with a progress bar.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dv {

class GameObject;
class Slider;
class Text;
class CarController;
class RunStats;
enum class AdvertPurpose : int;

class PauseMenu : public Component {
 public:
  GameObject* menuPanel = nullptr;
  GameObject* pauseButton = nullptr;
  GameObject* advertButton = nullptr;
  GameObject* resumeButton = nullptr;
  GameObject* gas = nullptr;
  GameObject* rotateRight = nullptr;
  GameObject* rotateLeft = nullptr;
  GameObject* loadingScreen = nullptr;
  /// The level's car; set by the level controller when it spawns the car (none without a
  /// car template: the menu then has no car to pause or to bank).
  CarController* car = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  Text* titleText = nullptr;
  /// The run whose paused flag the menu sets; set by the level builder.
  RunStats* runStats = nullptr;
  /// Direct returns to the garage allowed between two return-to-garage adverts.
  int adPerClickCount = 3;

  void start() override;

  // The panel's and the driving screen's buttons.
  void pause();
  void resume();
  void menu();
  void restart();
  void exit();
  void showAdvert();
  void loadLevel(const std::string& sceneName);
  /// Banks a finished run (the results panel's numbers) unless it is banked already; every
  /// way off the results panel calls it, so the money the panel counted up is never lost.
  void bankFinishedRun();
  // Opened by the car; calling one again while it is open changes nothing.
  void flippedMenu();
  void tooSlowMenu();
  void fuelMenu();

  /// Loads a scene asynchronously with the loading overlay, progress bar and text. It runs
  /// on frames, not game time, so it works from a stopped game.
  Routine loadAsync(std::string scene);
  /// The loading text for a load progress: "Loading " + percent + " %".
  static std::string loadingText(float progress);
  /// The bar's value for a load progress: progress / 0.9 clamped to 0..1.
  static float loadingValue(float progress);

  /// The role open now (one of roles::kPause, kFlipped, kTooSlow, kFuel), or null while driving.
  const char* openRole() const { return openRole_; }
  /// A scene load started by this menu is under way.
  bool loading() const { return loading_.running(); }

 private:
  /// False once the goal is reached: no failure menu opens over a won run.
  bool failureAllowed() const;
  void open(const char* role, const char* title, bool failure);
  /// Sets the dispatcher's purpose for the next advert (no dispatcher: nothing to set).
  void setAdvertPurpose(AdvertPurpose type);
  void playAdvert();
  void load(const std::string& scene);

  const char* openRole_ = nullptr;
  RoutineHandle loading_;
};

}  // namespace dv
