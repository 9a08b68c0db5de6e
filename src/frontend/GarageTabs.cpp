#include "frontend/GarageTabs.h"

#include "frontend/Wiring.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace dv {

namespace {

CanvasGroup* groupOf(GameObject* o) { return o ? o->getComponent<CanvasGroup>() : nullptr; }

void mark(GameObject* button, CanvasGroup* group, bool selected, float scale, float alpha) {
  float s = selected ? scale : 1.0f;
  button->transform().setLocalScale({s, s, s});
  group->alpha = selected ? alpha : 1.0f;
}

}  // namespace

void GarageTabs::start() {
  weaponsGroup = groupOf(weaponsButton);
  levelsGroup = groupOf(levelsButton);
  carsGroup = groupOf(carsButton);
  if (!checkWiring(*this, "GarageTabs",
                   {{"weaponsPanel", weaponsPanel},
                    {"levelsPanel", levelsPanel},
                    {"carsPanel", carsPanel},
                    {"weaponsGroup (a CanvasGroup on weaponsButton)", weaponsGroup},
                    {"levelsGroup (a CanvasGroup on levelsButton)", levelsGroup},
                    {"carsGroup (a CanvasGroup on carsButton)", carsGroup},
                    {"clickSource", clickSource},
                    {"backgroundSource", backgroundSource}}))
    return;
  mark(levelsButton, levelsGroup, true, selectedScale, selectedAlpha);
  clickSource->clip = click;
  clickSource->loop = false;
  backgroundSource->clip = backgroundClip;
  backgroundSource->loop = true;
  backgroundSource->play();
}

void GarageTabs::select(GameObject* page, GameObject* button, CanvasGroup* group) {
  for (GameObject* p : {weaponsPanel, levelsPanel, carsPanel}) p->setActive(p == page);
  mark(carsButton, carsGroup, button == carsButton, selectedScale, selectedAlpha);
  mark(weaponsButton, weaponsGroup, button == weaponsButton, selectedScale, selectedAlpha);
  mark(levelsButton, levelsGroup, button == levelsButton, selectedScale, selectedAlpha);
  clickSource->play();
}

void GarageTabs::showCars() { select(carsPanel, carsButton, carsGroup); }
void GarageTabs::showWeapons() { select(weaponsPanel, weaponsButton, weaponsGroup); }
void GarageTabs::showLevels() { select(levelsPanel, levelsButton, levelsGroup); }

}  // namespace dv
