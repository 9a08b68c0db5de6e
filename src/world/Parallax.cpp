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
  float t = clamp01(smoothing * Time::deltaTime());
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
