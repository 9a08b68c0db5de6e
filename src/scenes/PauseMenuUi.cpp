#include "scenes/PauseMenuUi.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/RunKeys.h"
#include "run/FitPanel.h"
#include "run/PanelHint.h"
#include "run/PauseMenu.h"
#include "frontend/FrontendKeys.h"
#include "frontend/SettingsPanel.h"
#include "scenes/LevelBuild.h"
#include "scenes/UiBuilders.h"
#include "services/AdvertButtonState.h"
#include "services/AdvertDispatcher.h"
#include "services/ServiceKeys.h"
#include "scenes/SettingsUi.h"

namespace dv {

namespace {

// The panel art (sprites/ui/panel.svg, 1100 x 760): the orange header band for the title at
// y 34-154 from the top, the body well for the buttons at y 178-710. Positions below are
// from the panel's centre, y up.
constexpr Vec2 kPanelSize{1100, 760};
constexpr float kTitleY = 380 - 94;  // middle of the header band
constexpr float kHintY = 380 - 214;
constexpr Vec2 kWideButton{560, 140};
constexpr Vec2 kButton{420, 130};

std::shared_ptr<Sprite> uiArt(const std::string& name) { return ui::art("ui/" + name + ".svg"); }

/// A panel button: the coloured plate, an icon at its left and the label in the rest.
GameObject* button(Scene& s, GameObject* panel, const std::string& name, const char* plate, const char* icon,
                   const char* text, Vec2 at, Vec2 size, std::function<void()> click) {
  GameObject* o = ui::rect(s, panel, name, {0.5f, 0.5f}, at, size);
  ui::image(o, uiArt(plate), true);
  o->addComponent<Button>()->onClick = std::move(click);
  float iconSize = size.y * 0.74f;
  GameObject* ic = ui::rect(s, o, name + "_icon", {0, 0.5f}, {0.5f, 0.5f}, {size.y * 0.56f, 0}, {iconSize, iconSize});
  ui::image(ic, uiArt(icon), false)->preserveAspect = true;
  GameObject* l = ui::rect(s, o, name + "_label", {0.5f, 0.5f}, {iconSize * 0.45f, 2}, {size.x - iconSize * 1.2f, size.y * 0.8f});
  ui::text(l, static_cast<int>(size.y * 0.36f));
  l->getComponent<Text>()->setText(text);
  return o;
}

void replace(GameObject*& old) {
  if (old) destroy(old);
  old = nullptr;
}

}  // namespace

GameObject* buildPauseMenuUi(LevelBuild& b) {
  PauseMenu* menu = b.menu;
  if (!menu) {
    log::warn("{}: no pause menu to build a panel for", b.data.scene);
    return nullptr;
  }
  Scene& s = b.scene;
  GameObject* overlay = &menu->gameObject();
  // A panel made earlier by the level's interface gives way to this one.
  replace(menu->menuPanel);
  menu->resumeButton = nullptr;
  menu->advertButton = nullptr;

  GameObject* root = s.createObject("pausemenuui", overlay);
  root->addComponent<RectTransform>()->stretch();
  // The dimmed world behind the panel also keeps pointers off the driving controls.
  ui::image(root, nullptr, true)->color = Color{0.02f, 0.03f, 0.06f, 0.6f};

  GameObject* panel = ui::rect(s, root, "panel", {0.5f, 0.5f}, {0, 0}, kPanelSize);
  ui::image(panel, uiArt("panel"), false);
  panel->addComponent<FitPanel>()->size = kPanelSize;

  GameObject* title = ui::rect(s, panel, "title", {0.5f, 0.5f}, {0, kTitleY}, {980, 120});
  menu->titleText = ui::text(title, 72, TextAlign::MiddleCenter, Color::rgba8(255, 248, 232));
  menu->titleText->setText(texts::kPausedTitle);

  GameObject* hintObj = ui::rect(s, panel, "hint", {0.5f, 0.5f}, {0, kHintY}, {980, 56});
  auto* hint = ui::text(hintObj, 34, TextAlign::MiddleCenter, Color::rgba8(200, 232, 240));
  hint->effect = TextEffect::Shadow;
  auto* hinter = panel->addComponent<PanelHint>();
  hinter->hint = hint;
  hinter->menu = menu;
  hinter->advertsAvailable = [] { return AdvertDispatcher::advertsAvailable(); };
  hinter->noAdvertsText = texts::kNoAdverts;

  // The first row holds the role's way back into the run; resume and the advert share it.
  menu->resumeButton = button(s, panel, keys::buttons::kResume, "button_green", "icon_play", texts::kResume, {0, 52}, kWideButton,
                              [menu] { menu->resume(); });
  menu->advertButton = button(s, panel, keys::buttons::kAdvert, "button_green", "icon_ad", texts::kContinue, {0, 52}, kWideButton,
                          [menu] { menu->showAdvert(); });
  button(s, panel, keys::buttons::kRestart, "button_orange", "icon_restart", texts::kRestart, {-236, -110}, kButton,
         [menu] { menu->restart(); });
  button(s, panel, keys::buttons::kGarage, "button_orange", "icon_home", texts::kGarage, {236, -110}, kButton, [menu] { menu->menu(); });
  button(s, panel, keys::buttons::kExit, "button_red", "icon_exit", texts::kExit, {0, -255}, kButton, [menu] { menu->exit(); });
  if (auto* b = menu->advertButton->getComponent<Button>())
    menu->advertButton->addComponent<AdvertButtonState>()->button = b;
  // The settings, in the panel's corner beside the exit.
  SettingsPanel* settings = game::buildSettingsPanel(s);
  GameObject* gear = ui::rect(s, panel, keys::buttons::kSettings, {0.5f, 0.5f}, {400, -255}, {110, 110});
  ui::image(gear, uiArt("icon_settings"), true);
  gear->addComponent<Button>()->onClick = [settings] { settings->open(); };
  menu->advertButton->setActive(false);

  // Drawn over the controls but under the loading overlay.
  if (menu->loadingScreen) {
    menu->loadingScreen->setParent(nullptr, false);
    menu->loadingScreen->setParent(overlay, false);
  }
  root->setActive(false);
  menu->menuPanel = root;
  return root;
}

void registerPauseMenuUi() { LevelBuild::addStep("pausemenu", [](LevelBuild& b) { buildPauseMenuUi(b); }); }

}  // namespace dv
