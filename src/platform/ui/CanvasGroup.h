#pragma once
// Fades a whole branch of the interface and switches its pointer handling: alpha multiplies
// every graphic below, interactable = false makes its buttons inert, blocksRaycasts = false
// lets pointers pass through it.
#include "platform/core/Component.h"

namespace dv {

class CanvasGroup : public Component {
 public:
  DV_CLONEABLE(CanvasGroup)

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace dv
