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
class ShopControlScript;
class Sprite;
class Text;

class BuyItems : public Component {
 public:
  /// The pieces of one car's garage picture that show its upgrades.
  struct caritems {
    GameObject* weapon0ui = nullptr;
    GameObject* weapon1ui = nullptr;
    GameObject* weapon2ui = nullptr;
    GameObject* weapon3ui = nullptr;
    GameObject* turboui = nullptr;
    GameObject* sowardui = nullptr;
    Image* frontwheel = nullptr;
    Image* backwheel = nullptr;
    std::shared_ptr<Sprite> wheel1, wheel2, wheel3;
  };

  ShopControlScript* shopControlScript = nullptr;
  GameObject* purchasepanel = nullptr;
  std::array<GameObject*, 3> amount{};
  GameObject* popupad = nullptr;
  Text* title = nullptr;
  Text* discribtion = nullptr;
  Text* price = nullptr;
  /// Save key of the car on show, published by the car carousel.
  static std::string carnumber;
  static int carno;
  std::string currentitem;
  int itemstatus = 0;
  int firtprice = 150;
  int secondprice = 300;
  int thirdprice = 450;
  int currentprice = 0;
  AudioSource* purchasesource = nullptr;
  std::shared_ptr<AudioClip> purchaseclip;
  std::vector<caritems> items;

  void start() override;
  void update() override { checkactiveitems(); }

  void openweapons();
  void opencoils();
  void opensoward();
  void openwheels();
  void openturbo();
  void opentank();
  void openengine();
  void closepanel();
  void buyitem();
  void Setpanel(const std::string& ptitle, const std::string& pdiscribtion);
  void itembarstatus(int status);
  void checkactiveitems();
  void playpurchaseSound();
};

}  // namespace dv
