#pragma once
// The garage ("shopscene"): holds the save file open for the whole scene, shows the money,
// the day and the upgrade bars of the car on show, sells cars, offers the money advert and
// leaves into the day's level or the map.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class GameObject;
class SaveFile;
class Slider;
class Text;

class GarageController : public Component {
 public:
  using Bar = std::array<GameObject*, 3>;

  GarageController();
  ~GarageController() override;

  int moneyAmount = 0;
  Text* moneyAmountText = nullptr;
  int isCarSold = 0;
  /// Save key of the car on show, "car" + index; the car carousel rewrites it.
  static std::string carName;
  GameObject* advertPopup = nullptr;
  GameObject* loadingScreen = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
  Bar weaponBar{}, suspensionBar{}, swordBar{}, wheelsBar{}, boostLeft{}, tankBar{}, engineBar{};
  AudioSource* purchaseSource = nullptr;
  std::shared_ptr<AudioClip> purchaseClip;
  Text* dayText = nullptr;
  int levelIndex = 0;
  int finishedLevels = 0;
  std::unique_ptr<SaveFile> saveFile;

  void start() override;
  void update() override;
  void onDestroy() override;

  void checkLockedLevels();
  void checkStatus();
  static void setItemBar(int status, const Bar& amount);

  void buyCar(int carPrice);
  void showAdvert();
  void close();
  void startGame();
  void back();
  void openLeaderboards();
  void loadLevel(const std::string& sceneName);
};

}  // namespace dv
