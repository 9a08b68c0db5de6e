#include "world/Parallax.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace dv {

void Parallax::start() {
  if (Camera* c = Camera::main()) {
    cam.reset(&c->gameObject());
    previousCamPos = cam->transform().position();
  }
  parallaxScales.assign(backgrounds.size(), 0.0f);
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    if (!backgrounds[i]) break;
    parallaxScales[i] = backgrounds[i]->transform().position().z;
  }
}

void Parallax::update() {
  if (!cam) return;  // no main camera, or it went away
  Vec3 c = cam->transform().position();
  // The share of the target a layer closes each frame is taken at the 60 frames a second
  // the layers were tuned for, not at the frame's own length: with the frame's length a
  // 30 fps window would push the far layers past the camera (the sky running backwards)
  // and a 144 Hz one would drag them along. A stopped game (no game time) moves nothing.
  constexpr float kReferenceFrame = 1.0f / 60.0f;
  float t = Time::deltaTime() > 0 ? clamp01(smoothing * kReferenceFrame) : 0.0f;
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    GameObject* layer = backgrounds[i].get();
    if (!layer) return;  // an empty slot ends the step; previousCamPos stays as it was
    Transform& tr = layer->transform();
    Vec3 b = tr.position();
    float targetX = b.x + (previousCamPos.x - c.x) * parallaxScales[i];
    tr.setPosition(lerp(b, Vec3{targetX, b.y, b.z}, t));
  }
  previousCamPos = c;
}

void Parallax::remapAfterClone(const CloneMap& map) {
  for (auto& slot : backgrounds)
    if (GameObject* o = slot.get()) slot.reset(map.map(o));
}

}  // namespace dv
