#include "run/UiController.h"

#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/carcontroller.h"

namespace dv {

namespace {
void setAlpha(CanvasGroup* g, float a) {
  if (g) g->alpha = a;
}
}  // namespace

void UiController::gas(bool down) {
  if (playercontroller) playercontroller->gasDown = down;
  if (gasimage) gasimage->sprite = down ? gasdownn : gasupp;
}

void UiController::breack(bool down) {
  if (playercontroller) playercontroller->breckDown = down;
  if (breakimage) breakimage->sprite = down ? breakdownn : breakupp;
}

void UiController::rotateright(bool down) {
  if (playercontroller) playercontroller->rotateRightDown = down;
  setAlpha(Rrotate, down ? 0.3f : 1.0f);
}

void UiController::rotateleft(bool down) {
  if (playercontroller) playercontroller->rotateLeftDown = down;
  setAlpha(Lrotate, down ? 0.3f : 1.0f);
}

void UiController::turbo(bool down) {
  if (playercontroller) playercontroller->turboDown = down;
  setAlpha(turboalpha, down ? 0.3f : 1.0f);
}

void UiController::shoot(bool down) {
  if (playercontroller) playercontroller->shootDown = down;
  setAlpha(Shootingalfa, down ? 0.4f : 1.0f);
}

void UiController::update() {
  // The text follows the count every frame; it is only rebuilt when the count changed.
  if (!ammo || !playercontroller) return;
  if (playercontroller->ammocount != shownAmmo_ || ammo->text.empty()) {
    shownAmmo_ = playercontroller->ammocount;
    ammo->setText(std::to_string(shownAmmo_));
  }
}

}  // namespace dv
