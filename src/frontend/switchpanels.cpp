/*
 * Shows one garage page at a time and marks its tab button. start() looks up the buttons' canvas
 * groups and sets up both sounds. Each tab method then goes through select(), which relies on
 * those cached groups.
 */
#include "frontend/switchpanels.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace dv {

namespace {

// Null for a missing button or canvas group; mark() then skips the fade.
CanvasGroup* groupOf(GameObject* o) { return o ? o->getComponent<CanvasGroup>() : nullptr; }

void mark(GameObject* button, CanvasGroup* group, bool selected) {
  float s = selected ? 1.2f : 1.0f;
  if (button) button->transform().setLocalScale({s, s, s});
  if (group) group->alpha = selected ? 0.3f : 1.0f;
}

}  // namespace

void switchpanels::start() {
  weaponcanvas = groupOf(weaponsbutton);
  levelscanvas = groupOf(levelsbutton);
  carscanvas = groupOf(carsbutton);
  // Marks the button only: no page is switched and no click is played.
  mark(levelsbutton, levelscanvas, true);
  if (clicksource) {
    clicksource->clip = click;
    clicksource->loop = false;
  }
  if (backgroundsource) {
    backgroundsource->clip = backgroundclip;
    backgroundsource->loop = true;
    backgroundsource->play();
  }
}

void switchpanels::select(GameObject* page, GameObject* button, CanvasGroup* group) {
  for (GameObject* p : {weaponspanel, levelspanel, carspanel})
    if (p) p->setActive(p == page);
  // All three are marked again, so the previous tab returns to normal without being remembered.
  mark(carsbutton, carscanvas, button == carsbutton);
  mark(weaponsbutton, weaponcanvas, button == weaponsbutton);
  mark(levelsbutton, levelscanvas, button == levelsbutton);
  if (clicksource) clicksource->play();
}

void switchpanels::Cars() { select(carspanel, carsbutton, carscanvas); }
void switchpanels::Weapons() { select(weaponspanel, weaponsbutton, weaponcanvas); }
void switchpanels::Levels() { select(levelspanel, levelsbutton, levelscanvas); }

}  // namespace dv
