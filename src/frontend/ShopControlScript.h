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

class ShopControlScript : public Component {
 public:
  using Bar = std::array<GameObject*, 3>;

  ShopControlScript();
  ~ShopControlScript() override;

  int moneyAmount = 0;
  Text* moneyAmountText = nullptr;
  int iscarsold = 0;
  /// Save key of the car on show, "car" + index; the car carousel rewrites it.
  static std::string carname;
  GameObject* popupad = nullptr;
  GameObject* loadingscreen = nullptr;
  Slider* slider = nullptr;
  Text* progresstext = nullptr;
  Bar weaponamount{}, suspensionamount{}, sowardamount{}, wheelsamount{}, turboamount{}, tankamount{}, engineamount{};
  AudioSource* purchasesource = nullptr;
  std::shared_ptr<AudioClip> purchaseclip;
  Text* daytxt = nullptr;
  int levelIndex = 0;
  int finishedlevels = 0;
  std::unique_ptr<SaveFile> es3File;

  void start() override;
  void update() override;
  void onDestroy() override;

  void CheckLockedLevels();
  void checkstatus();
  static void itembarstatus(int status, const Bar& amount);

  void buyCar(int carprice);
  void showad();
  void close();
  void startgame();
  void back();
  void openleaderboards();
  void LoadLevel(const std::string& scenename);
};

}  // namespace dv
