/*
 * Asks the dispatcher on enable and on every update whether adverts can be shown, and writes the
 * label's text and active flag only when they differ; either pointer may be null.
 */
#include "services/AdvertButtonState.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertDispatcher.h"
#include "services/ServiceKeys.h"

namespace dv {

void AdvertButtonState::refresh() {
  bool available = AdvertDispatcher::advertsAvailable();
  if (button) button->interactable = available;
  if (reason) {
    if (reason->text != texts::kNoAdverts) reason->setText(texts::kNoAdverts);
    if (reason->gameObject().activeSelf() == available) reason->gameObject().setActive(!available);
  }
}

}  // namespace dv
