#pragma once
// Shifts a list of layers horizontally against the camera's movement, each by its own
// factor: the layer's world z when the component starts. A positive factor moves the layer
// against the camera, a negative one with it; a layer at z 0 stays where it is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace dv {

class GameObject;
class CloneMap;

class Parallax : public Component {
 public:
  DV_CLONEABLE(Parallax)

  /// The layers to move (their transforms); an empty slot, or a layer that was destroyed,
  /// ends the list for the factors and for every frame.
  std::vector<Ref<GameObject>> backgrounds;
  /// Share of the way to its target a layer closes each frame, in sixtieths (60: at once).
  float smoothing = 1;

  void start() override;
  void update() override;
  void remapAfterClone(const CloneMap& map) override;

  const std::vector<float>& factors() const { return parallaxScales; }

 private:
  std::vector<float> parallaxScales;
  Ref<GameObject> cam;
  Vec3 previousCamPos{};
};

}  // namespace dv
