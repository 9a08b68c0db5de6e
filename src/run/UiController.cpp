#include "run/UiController.h"

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CarController.h"

namespace dv {

namespace {
void setAlpha(CanvasGroup* g, float a) {
  if (g) g->alpha = a;
}
}  // namespace

void UiController::gas(bool down) {
  if (car) car->gasDown = down;
  if (gasImage) gasImage->sprite = down ? gasDownSprite : gasUpSprite;
}

void UiController::brake(bool down) {
  if (car) car->brakeDown = down;
  if (brakeImage) brakeImage->sprite = down ? brakeDownSprite : brakeUpSprite;
}

void UiController::rotateRight(bool down) {
  if (car) car->rotateRightDown = down;
  setAlpha(rotateRightGroup, down ? 0.3f : 1.0f);
}

void UiController::rotateLeft(bool down) {
  if (car) car->rotateLeftDown = down;
  setAlpha(rotateLeftGroup, down ? 0.3f : 1.0f);
}

void UiController::turbo(bool down) {
  if (car) car->turboDown = down;
  setAlpha(boostGroup, down ? 0.3f : 1.0f);
}

void UiController::shoot(bool down) {
  if (car) car->shootDown = down;
  setAlpha(shootGroup, down ? 0.4f : 1.0f);
}

void UiController::update() {
  // The text follows the count every frame; it is only rebuilt when the count changed.
  if (!ammo || !car) return;
  if (car->ammoCount != shownAmmo_ || ammo->text.empty()) {
    shownAmmo_ = car->ammoCount;
    ammo->setText(std::to_string(shownAmmo_));
  }
}

}  // namespace dv
