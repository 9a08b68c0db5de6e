#pragma once
// Clips everything below its object to the object's rectangle: pictures and texts are cut
// at its edges, and pointers and the keyboard focus reach only the part that shows (a strip
// of cards sliding through a frame). Masks nest; the shown part is where they all overlap.
#include "platform/core/Component.h"

namespace dv {

class RectMask : public Component {
 public:
  DV_CLONEABLE(RectMask)
};

}  // namespace dv
