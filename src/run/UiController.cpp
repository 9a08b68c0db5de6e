#include "run/UiController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"

namespace dv {

namespace {
/// Opacity of a pressed tilt or boost button, and of the pressed shoot button.
constexpr float kPressedAlpha = 0.3f;
constexpr float kPressedShootAlpha = 0.4f;
}  // namespace

void UiController::start() {
  if (!ammo || !gasImage || !brakeImage || !rotateRightGroup || !rotateLeftGroup || !boostGroup || !shootGroup ||
      !speedometer || !fuelMeter || !turboMeter || !fuelLamp) {
    log::error("{}: the driving controls miss a button, the ammunition label, a gauge or the fuel lamp",
               gameObject().scene().name());
    setEnabled(false);
  }
}

void UiController::gas(bool down) {
  if (car) car->gasDown = down;
  gasImage->sprite = down ? gasDownSprite : gasUpSprite;
}

void UiController::brake(bool down) {
  if (car) car->brakeDown = down;
  brakeImage->sprite = down ? brakeDownSprite : brakeUpSprite;
}

void UiController::rotateRight(bool down) {
  if (car) car->rotateRightDown = down;
  rotateRightGroup->alpha = down ? kPressedAlpha : 1.0f;
}

void UiController::rotateLeft(bool down) {
  if (car) car->rotateLeftDown = down;
  rotateLeftGroup->alpha = down ? kPressedAlpha : 1.0f;
}

void UiController::turbo(bool down) {
  if (car) car->turboDown = down;
  boostGroup->alpha = down ? kPressedAlpha : 1.0f;
}

void UiController::shoot(bool down) {
  if (car) {
    car->shootDown = down;
    if (down) car->shootTapped = true;
  }
  shootGroup->alpha = down ? kPressedShootAlpha : 1.0f;
}

void UiController::update() {
  // The text follows the count every frame; it is only rebuilt when the count changed.
  if (!car) return;
  // Every count from the full magazine down is rendered with the first draw of the run.
  if (ammo->expectedTexts.empty())
    for (int n = 0; n <= car->ammoCount; ++n) ammo->expectedTexts.push_back(std::to_string(n));
  if (car->ammoCount != shownAmmo_ || ammo->text.empty()) {
    shownAmmo_ = car->ammoCount;
    ammo->setText(std::to_string(shownAmmo_));
  }
}

}  // namespace dv
