#include "frontend/GarageTabs.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace dv {

namespace {

CanvasGroup* groupOf(GameObject* o) { return o ? o->getComponent<CanvasGroup>() : nullptr; }

void mark(GameObject* button, CanvasGroup* group, bool selected) {
  float s = selected ? 1.2f : 1.0f;
  if (button) button->transform().setLocalScale({s, s, s});
  if (group) group->alpha = selected ? 0.3f : 1.0f;
}

}  // namespace

void GarageTabs::start() {
  weaponsGroup = groupOf(weaponsButton);
  levelsGroup = groupOf(levelsButton);
  carsGroup = groupOf(carsButton);
  mark(levelsButton, levelsGroup, true);
  if (clickSource) {
    clickSource->clip = click;
    clickSource->loop = false;
  }
  if (backgroundSource) {
    backgroundSource->clip = backgroundClip;
    backgroundSource->loop = true;
    backgroundSource->play();
  }
}

void GarageTabs::select(GameObject* page, GameObject* button, CanvasGroup* group) {
  for (GameObject* p : {weaponsPanel, levelsPanel, carsPanel})
    if (p) p->setActive(p == page);
  mark(carsButton, carsGroup, button == carsButton);
  mark(weaponsButton, weaponsGroup, button == weaponsButton);
  mark(levelsButton, levelsGroup, button == levelsButton);
  if (clickSource) clickSource->play();
}

void GarageTabs::showCars() { select(carsPanel, carsButton, carsGroup); }
void GarageTabs::showWeapons() { select(weaponsPanel, weaponsButton, weaponsGroup); }
void GarageTabs::showLevels() { select(levelsPanel, levelsButton, levelsGroup); }

}  // namespace dv
