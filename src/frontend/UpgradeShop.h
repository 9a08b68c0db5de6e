#pragma once
// The garage's upgrade shop: a panel per item (title, description, three-segment level bar,
// the next level's price and a buy button) for the car on show, and the car picture kept in
// step with that car's bought upgrades (gun model, turbo, sword, wheel art).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class GameObject;
class Image;
class GarageController;
class Sprite;
class Text;

class UpgradeShop : public Component {
 public:
  /// The pieces of one car's garage picture that show its upgrades.
  struct CarItems {
    GameObject* weapon0Ui = nullptr;
    GameObject* weapon1Ui = nullptr;
    GameObject* weapon2Ui = nullptr;
    GameObject* weapon3Ui = nullptr;
    GameObject* turboUi = nullptr;
    GameObject* swordUi = nullptr;
    Image* frontWheel = nullptr;
    Image* backWheel = nullptr;
    std::shared_ptr<Sprite> wheel1, wheel2, wheel3;
  };

  GarageController* garageController = nullptr;
  GameObject* purchasePanel = nullptr;
  std::array<GameObject*, 3> amount{};
  GameObject* advertPopup = nullptr;
  Text* title = nullptr;
  Text* description = nullptr;
  Text* price = nullptr;
  /// Save key of the car on show, published by the car carousel.
  static std::string shownCarKey;
  static int shownCarIndex;
  std::string currentItem;
  int itemLevel = 0;
  /// Prices of levels 1, 2 and 3 of an item, from the economy file (set by the garage scene).
  int firstPrice = 0;
  int secondPrice = 0;
  int thirdPrice = 0;
  int currentPrice = 0;
  AudioSource* purchaseSource = nullptr;
  std::shared_ptr<AudioClip> purchaseClip;
  std::vector<CarItems> items;

  void start() override;
  void update() override { showFittedItems(); }

  void openWeapons();
  void openCoils();
  void openSword();
  void openWheels();
  void openTurbo();
  void openTank();
  void openEngine();
  void closePanel();
  void buyItem();
  void setPanel(const std::string& panelTitle, const std::string& panelDescription);
  void setItemBar(int status);
  void showFittedItems();
  void playPurchaseSound();
};

}  // namespace dv
