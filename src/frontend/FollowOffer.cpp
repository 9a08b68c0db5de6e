/*
 * Offers a one-time money reward for following on each of two networks. The followed flags live in
 * the preferences while the money goes to the save file; update() rereads the flags every frame to
 * hide what has been used, and both buttons go through follow(), which sets the flag, pays if it
 * was not yet set, and opens the address.
 */
#include "frontend/FollowOffer.h"

#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "frontend/SocialKeys.h"
#include "frontend/SocialLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFile.h"
#include "platform/ui/Text.h"

namespace dv {

std::string followRewardLabel(int reward) {
  return texts::social::kRewardPrefix + std::to_string(reward) + texts::social::kRewardSuffix;
}

void FollowOffer::start() {
  if (followRewardText) followRewardText->text = followRewardLabel(followReward);
}

void FollowOffer::update() {
  auto& prefs = PreferenceStore::instance();
  facebookFollowed = prefs.getInt(keys::social::kFacebookFollowed, 0);
  instagramFollowed = prefs.getInt(keys::social::kInstagramFollowed, 0);
  // Once both flags are set the whole offer is hidden, so the icons need no further handling.
  if (facebookFollowed != 0 && instagramFollowed != 0) {
    if (parent) parent->setActive(false);
    return;
  }
  if (facebookIcon) facebookIcon->setActive(facebookFollowed != 1);
  if (instagramIcon) instagramIcon->setActive(instagramFollowed != 1);
}

void FollowOffer::followInstagram() { follow(keys::social::kInstagramFollowed, instagramIcon, instagramAddress); }

void FollowOffer::followFacebook() { follow(keys::social::kFacebookFollowed, facebookIcon, facebookAddress); }

void FollowOffer::follow(const char* flag, GameObject* icon, const std::string& address) {
  auto& prefs = PreferenceStore::instance();
  // Each network pays once, even if its button is pressed again before the frame hides it.
  bool paid = prefs.getInt(flag, 0) == 1;
  // The old value has to be read before this line; read afterwards it would be 1 every time and
  // nothing would be paid.
  prefs.setInt(flag, 1);
  if (icon) icon->setActive(false);
  if (!paid) {
    // Into the money the garage shows and spends: its save view while the garage is open,
    // else the save file itself.
    if (auto* shop = findObjectOfType<GarageController>(); shop && shop->saveFile) {
      // Adding to the stored amount, with 0 when there is none, keeps what the player already has.
      shop->saveFile->saveInt(keys::save::kMoneyAmount, shop->saveFile->loadInt(keys::save::kMoneyAmount, 0) + followReward);
    } else {
      // This file object lives only for this block, so the new amount is synced before it goes
      // away.
      SaveFile save(keys::save::kFile);
      save.saveInt(keys::save::kMoneyAmount, save.loadInt(keys::save::kMoneyAmount, 0) + followReward);
      save.sync();
    }
  }
  // The address opens on every press, including those that pay nothing.
  SocialLinks::openAddress(address);
}

}  // namespace dv
