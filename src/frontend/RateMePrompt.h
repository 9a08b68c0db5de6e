#pragma once
// Counts the starts of the start screen and, on the first store's builds, asks for the
// store's in-app review once, after more than `showAfterCount` starts.
#include "platform/core/Component.h"

namespace dv {

class ReviewRequester;

class RateMePrompt : public Component {
 public:
  int showAfterCount = 10;
  /// The review client; the build's current one when left empty.
  ReviewRequester* requester = nullptr;

  void start() override;
  /// Marks the prompt as opened, then requests the review flow and launches it when the
  /// request succeeds.
  void openGooglePopup();
};

}  // namespace dv
