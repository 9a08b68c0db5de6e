#pragma once
// The zombie's component as the car's gun sees it: a shot that hits calls shooted().
#include "platform/core/Component.h"

namespace dv {

class enemy_controoler : public Component {
 public:
  virtual void shooted() = 0;
};

}  // namespace dv
