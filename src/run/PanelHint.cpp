/*
 * Looks up a hint for the pause menu's open role and writes it to the label only when the text
 * differs.
 */
#include "run/PanelHint.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "run/PauseMenu.h"
#include "run/RunKeys.h"

namespace dv {

const char* PanelHint::hintOf(const char* role) {
  if (!role) return "";
  std::string_view r = role;
  if (r == roles::kFuel) return texts::kFuelHint;
  if (r == roles::kTooSlow) return texts::kTooSlowHint;
  if (r == roles::kFlipped) return texts::kFlippedHint;
  return "";
}

void PanelHint::start() {
  // lateUpdate() dereferences both, so the component switches itself off without them.
  if (!hint || !menu) {
    log::error("{}: the menu's hint line needs its label and the pause menu", gameObject().name);
    setEnabled(false);
  }
}

void PanelHint::lateUpdate() {
  const char* want = hintOf(menu->openRole());
  // A role without a hint stays blank even when adverts are unavailable.
  if (*want && advertsAvailable && !advertsAvailable()) want = noAdvertsText;
  if (hint->text != want) hint->setText(want);
}

}  // namespace dv
