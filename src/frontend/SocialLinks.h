#pragma once
// Plain buttons out of the game: the maker's Instagram and Facebook pages and the maker's
// page on the store. Every address is a build setting; only https:// addresses are opened.
#include <string>

#include "platform/core/Component.h"
#include "services/BuildSettings.h"

namespace dv {

class SocialLinks : public Component {
 public:
  OutsideAddresses addresses;

  void followInstagram();
  void followFacebook();
  void playStore();

  /// Hands an https:// address to the desktop; anything else is refused with a log line.
  /// True when the address went out; a toast says so when no browser opens it.
  static bool openAddress(const std::string& address);
};

}  // namespace dv
