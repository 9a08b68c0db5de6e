#pragma once
// The garage's upgrade shop: a panel per item (title, description, three-segment level bar,
// the next level's price and a buy button) for the garage's car on show, and the car picture
// kept in step with that car's bought upgrades (gun model, turbo, sword, wheel art).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dv {

class AudioClip;
class AudioSource;
class Button;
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

  /// The garage: its save file, its money and the car on show.
  GarageController* garageController = nullptr;
  GameObject* purchasePanel = nullptr;
  /// The level bar of the upgrade panel.
  std::array<GameObject*, 3> panelBar{};
  GameObject* advertPopup = nullptr;
  Text* title = nullptr;
  Text* description = nullptr;
  Text* price = nullptr;
  /// The panel's buy button; inactive while the open item is maxed out.
  Button* buyButton = nullptr;
  /// The buy button's label, greyed with it.
  Text* buyLabel = nullptr;
  /// How long the note that a car must be bought before its upgrades shows, in seconds.
  int notOwnedToastSeconds = 2;
  /// The item of the open panel, as its save keys name it.
  std::string currentItem;
  /// The level bought of the open panel's item, 0 to 3.
  int itemLevel = 0;
  /// Prices of an item's first, second and third level, in dollars, from the economy file
  /// (set by the garage scene).
  int firstPrice = 0;
  int secondPrice = 0;
  int thirdPrice = 0;
  /// Price of the open panel's next level, in dollars.
  int currentPrice = 0;
  AudioSource* purchaseSource = nullptr;
  std::shared_ptr<AudioClip> purchaseClip;
  std::vector<CarItems> items;

  void start() override;
  void update() override { showFittedItems(); }

  void openWeapons();
  void openSuspension();
  void openSword();
  void openWheels();
  void openTurbo();
  void openTank();
  void openEngine();
  void closePanel();
  void buyItem();
  /// Opens the panel of `item` (its save key part, shown as the title) for the car on show,
  /// if that car is owned; otherwise a toast says the car must be bought first.
  void setPanel(const std::string& item, const std::string& panelDescription);
  /// Shows the open panel's item at `level`: its bar and the price of the next level.
  void showItemLevel(int level);
  void showFittedItems();
  void playPurchaseSound();
};

}  // namespace dv
