#pragma once
// Scales a picture drawn for the 1920x1080 reference screen so that it covers its parent
// whole, keeping its shape: on a screen wider or taller than 16:9 the edges of the art are
// cut off rather than showing black bars.
#include "platform/core/Component.h"

namespace dv {

class CoverParent : public Component {
 public:
  void start() override { fit(); }
  void lateUpdate() override { fit(); }

 private:
  void fit();
};

}  // namespace dv
