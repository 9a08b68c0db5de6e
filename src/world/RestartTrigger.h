#pragma once
// A restart trigger below a pit: anything tagged tags::kCollidable that falls into it restarts the
// level from its beginning (the active scene is loaded again by its build index).
#include "platform/core/Component.h"

namespace dv {

class RestartTrigger : public Component {
 public:
  DV_CLONEABLE(RestartTrigger)

  void onTriggerEnter2D(Collider2D& other) override;

 private:
  bool restarting_ = false;
};

}  // namespace dv
