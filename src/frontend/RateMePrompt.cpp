#include "frontend/RateMePrompt.h"

#include "frontend/SocialKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "services/ReviewRequester.h"
#include "services/StoreRouter.h"

namespace dv {

void RateMePrompt::start() {
  auto& prefs = PreferenceStore::instance();
  prefs.setInt(keys::social::kStartCount, prefs.getInt(keys::social::kStartCount, 0) + 1);
  int count = prefs.getInt(keys::social::kStartCount, 0);
  Store store = StoreRouter::instance ? StoreRouter::instance->store : Store::None;
  if (prefs.getInt(keys::social::kRatingOpened, 0) != 1 && count > showAfterCount && store == Store::Google) {
    openGooglePopup();
    log::info("{}", logs::social::kOpeningRating);
  }
}

void RateMePrompt::openGooglePopup() {
  // Set before asking: a failed request does not bring the prompt back.
  PreferenceStore::instance().setBool(keys::social::kRatingOpened, true);
  ReviewRequester* review = requester ? requester : ReviewRequester::current();
  if (!review) {
    log::warn("rating: this build has no review client");
    return;
  }
  // The answer may come on the client's thread; the flow is launched from the main thread.
  review->requestReviewFlow([review](bool ok, const ReviewInfo& info) {
    if (!Engine::exists()) return;
    Engine::get().mainThread().post([review, ok, info] {
      if (!ok) {
        log::info("rating: the review request failed");
        return;
      }
      review->launchReviewFlow(info, [] {});
    });
  });
}

}  // namespace dv
