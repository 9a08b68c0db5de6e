#pragma once
// The one way from the game to the store's game services: it starts the service of the
// build's store once, forwards the leaderboard, score and cloud-save requests to it, and owns
// the game's toast (a text that fades in, holds and fades out on real time). It lives on a
// persistent object made in the start scene; a second copy destroys itself.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/services/Links.h"
#include "services/ServiceKeys.h"
#include "services/Store.h"

namespace dv {

class GameObject;
class Text;
class Image;
class Sprite;
class StoreService;

class StoreRouter : public Component {
 public:
  static StoreRouter* instance;

  Store store = Store::None;
  GameObject* googleServices = nullptr;  // child object with the Google service, inactive until started
  GameObject* huaweiServices = nullptr;  // child object with the Huawei service, inactive until started
  std::string googleLeaderboardId;
  std::string huaweiLeaderboardId;
  std::string productName = keys::settings::kDefaultProductName;
  Text* toast = nullptr;
  /// The pill behind the toast; shown and faded with it.
  Image* toastBackground = nullptr;
  std::shared_ptr<Sprite> appIcon;
  std::string username;
  std::shared_ptr<Sprite> userImage;

  void start() override;
  void onDestroy() override;

  void showLeaderboard();
  void reportScore(int score);
  void saveGame();
  void loadGame();
  /// Shows a toast for `duration` seconds of real time between a 0.5 s fade in and out.
  void showToast(const std::string& text, int duration);
  /// Says so in a toast if an address handed to the desktop does not open: `noProgram` when
  /// nothing could open it, `failed` when the program that tried failed.
  void noticeFailure(std::shared_ptr<const Links::Opening> opening, std::string noProgram, std::string failed);

  /// The live service component of the build's store, or null.
  StoreService* activeService() const;

 private:
  Routine toastRoutine(std::string text, int duration);
  Routine watchOpening(std::shared_ptr<const Links::Opening> opening, std::string noProgram, std::string failed);
  Routine fade(bool fadeIn, float length, Color start);
  void applyToastColor(Color c);
  bool started_ = false;
};

}  // namespace dv
