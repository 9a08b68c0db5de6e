/*
 * Switches the garage between three pages and keeps the matching tab button highlighted. A press
 * goes through select, which shows one page, restyles the tabs through mark, plays the click and
 * then tells onSelect. start has to run first: it records the rest positions mark works from and
 * sets the clip select plays.
 */
#include "frontend/GarageTabs.h"

#include "frontend/Wiring.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace dv {

void GarageTabs::start() {
  if (!checkWiring(*this, "GarageTabs",
                   {{"weaponsPanel", weaponsPanel},
                    {"levelsPanel", levelsPanel},
                    {"carsPanel", carsPanel},
                    {"weaponsButton", weaponsButton},
                    {"levelsButton", levelsButton},
                    {"carsButton", carsButton},
                    {"clickSource", clickSource},
                    {"backgroundSource", backgroundSource}}))
    return;
  GameObject* buttons[] = {carsButton, weaponsButton, levelsButton};
  // Read before the first mark, which moves the chosen button. The order must match the tabs table
  // in mark.
  for (int i = 0; i < 3; ++i)
    if (auto* rt = buttons[i]->getComponent<RectTransform>()) rest_[i] = rt->anchoredPosition;
  // The garage opens on the Levels page.
  mark(levelsPanel);
  clickSource->clip = click;
  clickSource->loop = false;
  backgroundSource->clip = backgroundClip;
  backgroundSource->loop = true;
  backgroundSource->play();
}

void GarageTabs::mark(GameObject* page) {
  selected_ = page;
  const struct {
    GameObject* page;
    GameObject* button;
    GameObject* marker;
  } tabs[] = {{carsPanel, carsButton, carsMarker}, {weaponsPanel, weaponsButton, weaponsMarker},
              {levelsPanel, levelsButton, levelsMarker}};
  for (int i = 0; i < 3; ++i) {
    bool chosen = tabs[i].page == page;
    float s = chosen ? selectedScale : 1.0f;
    tabs[i].button->transform().setLocalScale({s, s, s});
    // Offset from the stored rest position, not the current one, so repeated marks don't add up: a
    // tab resting at y 40 rises to 50 by default and returns to 40.
    if (auto* rt = tabs[i].button->getComponent<RectTransform>())
      rt->anchoredPosition = {rest_[i].x, rest_[i].y + (chosen ? selectedRise : 0.0f)};
    if (auto* img = tabs[i].button->getComponent<Image>()) {
      const std::shared_ptr<Sprite>& art = chosen ? selectedTabArt : tabArt;
      if (art) img->sprite = art;
    }
    if (tabs[i].marker) tabs[i].marker->setActive(chosen);
  }
}

void GarageTabs::select(GameObject* page) {
  for (GameObject* p : {weaponsPanel, levelsPanel, carsPanel}) p->setActive(p == page);
  mark(page);
  clickSource->play();
  // Last, so the listener finds the new page active and selectedPage already updated.
  if (onSelect) onSelect(page);
}

void GarageTabs::showCars() { select(carsPanel); }
void GarageTabs::showWeapons() { select(weaponsPanel); }
void GarageTabs::showLevels() { select(levelsPanel); }

}  // namespace dv
