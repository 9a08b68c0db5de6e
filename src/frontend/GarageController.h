#pragma once
// The garage ("shopscene"): holds the save file open for the whole scene, keeps the car on
// show, shows the money, the day and the upgrade bars of that car, sells cars, offers the
// money advert and leaves into the day's level or the map. It gives the car and gun strips
// their meaning: an owned car on show becomes the car of the next run, an owned gun on show
// the gun of the next run.
#include <array>
#include <memory>
#include <string>

#include "frontend/CarSelection.h"
#include "frontend/LevelProgress.h"
#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class Carousel;
class GameObject;
class SaveFile;
class Slider;
class Text;

class GarageController : public Component {
 public:
  using Bar = std::array<GameObject*, 3>;

  GarageController();
  ~GarageController() override;

  /// The player's money in dollars, as last read from the save file.
  int moneyAmount = 0;
  Text* moneyAmountText = nullptr;
  /// Whether the car on show is owned, as last read from the save file.
  bool carOwned = false;
  /// The car on show. The car strip moves it; the bars, the upgrade shop and the buy button
  /// read it. Away from the Cars page it is always the car of the next run.
  CarSelection carSelection;
  /// Index of the car of the next run: the last owned car that was on show.
  int runCar = 0;
  Carousel* carCarousel = nullptr;
  Carousel* weaponCarousel = nullptr;
  GameObject* advertPopup = nullptr;
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  Bar weaponBar{}, suspensionBar{}, swordBar{}, wheelsBar{}, turboBar{}, tankBar{}, engineBar{};
  AudioSource* purchaseSource = nullptr;
  std::shared_ptr<AudioClip> purchaseClip;
  Text* dayText = nullptr;
  /// Shown only when the build has a store: without one there is no leaderboard to open.
  GameObject* leaderboardButton = nullptr;
  /// The levels finished and the day's level, counted when the garage starts.
  LevelProgress progress;
  std::unique_ptr<SaveFile> saveFile;

  void start() override;
  void update() override;
  void onDestroy() override;

  /// Lights the upgrade bars of the car on show.
  void showUpgradeBars();
  /// Lights the segments of a three-segment level bar up to `level` (none outside 1..3).
  static void showLevel(const Bar& bar, int level);

  void buyCar(int carPrice);
  void showAdvert();
  /// Closes the money pop-up.
  void close();
  void startGame();
  void back();
  void openLeaderboards();
  void loadLevel(const std::string& sceneName);
  /// Puts the car of the next run back on the turntable (when the player leaves the Cars page
  /// on a car not owned), so the upgrades bought elsewhere go to the car that drives.
  void showRunCar();

 private:
  /// The car strip shows car `index`: it becomes the car on show, only its buy button takes
  /// presses, and owned it becomes the car of the next run.
  void showCar(int index);
  /// Makes car `index` (owned) the car of the next run and the one the garage opens on.
  void makeRunCar(int index);
  /// The gun strip shows gun `index`; owned, it becomes the gun of the next run.
  void showWeapon(int index);
};

}  // namespace dv
