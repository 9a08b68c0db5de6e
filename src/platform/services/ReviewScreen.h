#pragma once
// The in-app review: one to five stars, then Submit; "Not now" leaves without a rating.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/ScreenLook.h"

namespace dv {
class Button;
class Image;
}  // namespace dv

namespace dv::stores {

class ReviewScreen : public Component {
 public:
  /// The stars given (1 to 5), or 0 for "Not now".
  static ReviewScreen* open(const std::string& appTitle, const ScreenLook& look, std::function<void(int)> onDone);

  int stars() const { return stars_; }
  void setStars(int stars);
  /// Sends the rating; nothing happens before a star was chosen.
  void submit();
  void notNow();

 private:
  void finish(int stars);

  ScreenLook look_;
  Image* starImages_[5] = {};
  Button* submitButton_ = nullptr;
  std::function<void(int)> onDone_;
  int stars_ = 0;
  bool finished_ = false;
};

}  // namespace dv::stores
