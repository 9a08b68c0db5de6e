/*
 * Passes the configured address to the shared link opener when called.
 */
#include "frontend/OtherGameLink.h"

#include "frontend/SocialLinks.h"

namespace dv {

void OtherGameLink::direct() { SocialLinks::openAddress(address); }

}  // namespace dv
