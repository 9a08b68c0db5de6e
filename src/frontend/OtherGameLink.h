#pragma once
// The button advertising the maker's other game: opens its store page.
#include <string>

#include "platform/core/Component.h"

namespace dv {

class OtherGameLink : public Component {
 public:
  std::string address;

  void direct();
};

}  // namespace dv
