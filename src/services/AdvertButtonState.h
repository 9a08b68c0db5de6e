#pragma once
// Keeps an advert button honest: in a build that cannot show adverts the button is drawn
// inactive, takes no press, and a line beside it says why.
#include "platform/core/Component.h"

namespace dv {

class Button;
class Text;

class AdvertButtonState : public Component {
 public:
  Button* button = nullptr;
  /// The line with the reason; shown only while adverts are unavailable.
  Text* reason = nullptr;

  void onEnable() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
};

}  // namespace dv
