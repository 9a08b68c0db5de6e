/*
 * Checks its wiring once at the start, then derives the camera position, slider and title from the
 * buggy's position each frame. update() uses the pointers unchecked and relies on start() having
 * disabled the component if one is missing.
 */
#include "world/DemoDirector.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dv {

void DemoDirector::start() {
  if (!buggy || !camera || !slider || !label || !rear || !front) {
    log::error("{}: the demo director needs the buggy, its two wheel joints, the camera, the slider and the title",
               gameObject().name);
    setEnabled(false);
  }
}

void DemoDirector::update() {
  Vec3 p = buggy->transform().position();
  camera->transform().setPosition({p.x + 3, p.y + 2, -10});
  // With a length of 60, x = 15 gives 0.25; positions behind 0 or past the end stay at 0 or 1.
  slider->value = std::clamp(p.x / length, 0.0f, 1.0f);
  label->setText(fmt::format("Demo  {:.1f} m", p.x));
}

void DemoDirector::toggle() {
  if (!enabled()) return;  // not wired: see start()
  driving = !driving;
  JointMotor2D m{driving ? motorSpeed : 0.0f, motorTorque};
  rear->setUseMotor(driving);
  front->setUseMotor(driving);
  rear->setMotor(m);
  front->setMotor(m);
}

}  // namespace dv
