#include "frontend/SocialLinks.h"

#include "frontend/SocialKeys.h"
#include "platform/core/Log.h"
#include "platform/services/Links.h"
#include "services/StoreRouter.h"

namespace dv {

bool SocialLinks::openAddress(const std::string& address) {
  const std::string scheme = keys::social::kSecureScheme;
  bool plain = address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0;
  for (char c : address) plain = plain && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  if (!plain) {
    log::warn("links: refused to open \"{}\": only {} addresses are opened", address, scheme);
    return false;
  }
  log::info("links: opening {}", address);
  auto opening = Links::open(address);
  if (StoreRouter::instance) StoreRouter::instance->noticeFailure(opening, texts::kNoBrowser, texts::kPageNotOpened);
  return opening->started();
}

void SocialLinks::followInstagram() { openAddress(addresses.instagram); }
void SocialLinks::followFacebook() { openAddress(addresses.facebook); }
void SocialLinks::playStore() { openAddress(addresses.developerPage); }

}  // namespace dv
