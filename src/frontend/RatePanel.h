#pragma once
// The rating panel: its rate button hides it and opens this game's store page.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class GameObject;

class RatePanel : public Component {
 public:
  GameObject* ratePanel = nullptr;
  std::string storeAddress;

  void open();
  void direct();
  void close();
};

}  // namespace dv
