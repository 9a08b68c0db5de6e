/*
 * Shows and hides an optional panel; direct hides it first and opens the store address even
 * without a panel.
 */
#include "frontend/RatePanel.h"

#include "frontend/SocialLinks.h"
#include "platform/core/GameObject.h"

namespace dv {

void RatePanel::open() {
  if (ratePanel) ratePanel->setActive(true);
}

void RatePanel::direct() {
  close();
  SocialLinks::openAddress(storeAddress);
}

void RatePanel::close() {
  if (ratePanel) ratePanel->setActive(false);
}

}  // namespace dv
