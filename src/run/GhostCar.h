#pragma once
// The best run of the level driven again as a see-through car: each frame it puts its body
// and wheels where the record's car was at the same time since the level started. It has no
// body in the physics world and no sound, so it can touch nothing.
#include <memory>

#include "platform/core/Component.h"

namespace dv {

struct RunRecord;

class GhostCar : public Component {
 public:
  /// Set by the ghost's template.
  GameObject* body = nullptr;
  GameObject* frontWheel = nullptr;
  GameObject* backWheel = nullptr;
  /// The run it drives again.
  std::shared_ptr<const RunRecord> record;

  void start() override;
  void lateUpdate() override;

 private:
  void place();
};

}  // namespace dv
