#pragma once
// The follow offer: a button per network that opens the maker's page there and pays
// `followReward` into the garage's money once. A network followed keeps its button hidden;
// with both followed the whole offer goes away for good.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class GameObject;
class Text;

class FollowOffer : public Component {
 public:
  /// The whole offer (this component's own object).
  GameObject* parent = nullptr;
  GameObject* facebookIcon = nullptr;
  GameObject* instagramIcon = nullptr;
  int followReward = 100;
  Text* followRewardText = nullptr;
  /// Copies of the preference flags, read every frame.
  int facebookFollowed = 0;
  int instagramFollowed = 0;
  std::string instagramAddress;
  std::string facebookAddress;

  void start() override;
  void update() override;

  void followInstagram();
  void followFacebook();

 private:
  void follow(const char* flag, GameObject* icon, const std::string& address);
};

/// "+ 100$".
std::string followRewardLabel(int reward);

}  // namespace dv
