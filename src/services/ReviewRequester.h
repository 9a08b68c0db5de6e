#pragma once
// The store's in-app review: a request for a review flow that completes later, and the flow
// itself, whose screen (and whether it shows at all) is the store's. The store's client
// implements it and is made current while it lives.
#include <functional>
#include <string>

namespace dv {

/// What a successful request hands back for launching the flow.
struct ReviewInfo {
  std::string token;
};

class ReviewRequester {
 public:
  virtual ~ReviewRequester() = default;

  /// `ok` false when the request failed.
  using RequestDone = std::function<void(bool ok, const ReviewInfo& info)>;
  /// Asks for a review flow and returns at once; `done` runs once when the request
  /// finishes, on any thread.
  virtual void requestReviewFlow(RequestDone done) = 0;
  /// Shows the review flow; `done` runs once when it is over, on any thread.
  virtual void launchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;

  /// The review client of the running build, or null (a build without one).
  static ReviewRequester* current() { return current_; }
  static void setCurrent(ReviewRequester* requester) { current_ = requester; }

 private:
  static inline ReviewRequester* current_ = nullptr;
};

}  // namespace dv
