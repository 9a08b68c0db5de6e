// The driving interface of a level: the six controls and the pause button, the speed, fuel
// and boost gauges with the fuel lamp, the ammunition count, the progress bar, the toast,
// the menu panel and the loading overlay; and the level's controllers that use them.
#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/LevelController.h"
#include "run/UiController.h"
#include "run/PauseMenu.h"
#include "scenes/LevelBuild.h"
#include "scenes/LevelScene.h"
#include "run/RunKeys.h"

namespace dv {

namespace {

std::shared_ptr<Sprite> ui(const char* name) { return Sprite::load(fmt::format("sprites/ui/{}.svg", name)); }

// Anchors: a corner or edge of the parent as (0..1, 0..1); the pivot is the same point of
// the object itself, so `at` is the offset from that corner.
GameObject* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
  GameObject* o = s.createObject(name, parent);
  auto* r = o->addComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = anchor;
  r->anchoredPosition = at;
  r->sizeDelta = size;
  return o;
}

GameObject* filling(Scene& s, GameObject* parent, const std::string& name) {
  GameObject* o = s.createObject(name, parent);
  o->addComponent<RectTransform>()->stretch();
  return o;
}

Image* image(GameObject* o, std::shared_ptr<Sprite> sprite) {
  auto* i = o->addComponent<Image>();
  i->sprite = std::move(sprite);
  return i;
}

Text* text(GameObject* o, int size, TextAlign align = TextAlign::MiddleCenter, bool bold = true) {
  auto* t = o->addComponent<Text>();
  t->fontSize = size;
  t->bold = bold;
  t->alignment = align;
  t->effect = TextEffect::Outline;
  return t;
}

// A driving control: held while pressed.
Button* holdButton(GameObject* o, std::function<void(bool)> op) {
  auto* b = o->addComponent<Button>();
  b->pressedTint = Color{1, 1, 1, 1};  // the controls show their own pressed looks
  b->onDown = [op] { op(true); };
  b->onUp = [op] { op(false); };
  return b;
}

// A dial with its needle; returns the needle, which the car turns about its centre.
GameObject* gauge(Scene& s, GameObject* parent, const char* name, const char* dial, Vec2 at, float size) {
  GameObject* d = rect(s, parent, name, {0, 1}, at, {size, size});
  image(d, ui(dial));
  GameObject* needle = filling(s, d, std::string(name) + "needle");
  image(needle, ui("gauge_needle"));
  return needle;
}

GameObject* menuButton(Scene& s, GameObject* parent, const std::string& name, const char* look, const char* label,
                       Vec2 at, std::function<void()> click) {
  GameObject* o = rect(s, parent, name, {0.5f, 0.5f}, at, {420, 130});
  image(o, ui(look));
  o->addComponent<Button>()->onClick = std::move(click);
  GameObject* l = filling(s, o, name + "label");
  text(l, 46)->setText(label);
  return o;
}

}  // namespace

void buildLevelInterface(LevelBuild& b) {
  Scene& s = b.scene;

  // The level's controllers.
  GameObject* hub = s.createObject("SceneController");
  auto* sc = hub->addComponent<LevelController>();
  sc->carSpawnHeight = b.data.carSpawnHeight;
  sc->spawnDistance = b.data.spawnDistance;
  b.controller = sc;

  GameObject* canvasObj = s.createObject("Canvas");
  canvasObj->addComponent<Canvas>()->sortingOrder = 0;
  canvasObj->addComponent<RectTransform>()->stretch();
  b.canvas = canvasObj;
  auto* uic = canvasObj->addComponent<UiController>();
  b.ui = uic;
  sc->uiController = uic;

  // Controls: brake at the bottom left with the tilts above it, gas at the bottom right with
  // boost and shoot above it; the middle of the screen stays free for the car and the road.
  GameObject* brake = rect(s, canvasObj, "breack", {0, 0}, {40, 30}, {220, 260});
  uic->brakeImage = image(brake, ui("brake_up"));
  uic->brakeUpSprite = ui("brake_up");
  uic->brakeDownSprite = ui("brake_down");
  holdButton(brake, [uic](bool d) { uic->brake(d); });

  GameObject* left = rect(s, canvasObj, "rotateleft", {0, 0}, {30, 330}, {170, 170});
  image(left, ui("rotate_left"));
  uic->rotateLeftGroup = left->addComponent<CanvasGroup>();
  holdButton(left, [uic](bool d) { uic->rotateLeft(d); });

  GameObject* right = rect(s, canvasObj, "rotateright", {0, 0}, {215, 330}, {170, 170});
  image(right, ui("rotate_right"));
  uic->rotateRightGroup = right->addComponent<CanvasGroup>();
  holdButton(right, [uic](bool d) { uic->rotateRight(d); });

  GameObject* gas = rect(s, canvasObj, "gas", {1, 0}, {-40, 30}, {260, 300});
  uic->gasImage = image(gas, ui("gas_up"));
  uic->gasUpSprite = ui("gas_up");
  uic->gasDownSprite = ui("gas_down");
  holdButton(gas, [uic](bool d) { uic->gas(d); });

  GameObject* boost = rect(s, canvasObj, "turbo", {1, 0}, {-30, 370}, {170, 170});
  image(boost, ui("boost"));
  uic->boostGroup = boost->addComponent<CanvasGroup>();
  holdButton(boost, [uic](bool d) { uic->turbo(d); });

  GameObject* shoot = rect(s, canvasObj, "shoot", {1, 0}, {-215, 370}, {170, 170});
  image(shoot, ui("shoot"));
  uic->shootGroup = shoot->addComponent<CanvasGroup>();
  holdButton(shoot, [uic](bool d) { uic->shoot(d); });

  // Ammunition above the shoot and boost buttons.
  GameObject* ammoIcon = rect(s, canvasObj, "ammoicon", {1, 0}, {-300, 560}, {77, 70});
  image(ammoIcon, ui("ammo_icon"));
  GameObject* ammo = rect(s, canvasObj, "ammo", {1, 0}, {-90, 560}, {200, 70});
  uic->ammo = text(ammo, 52, TextAlign::MiddleLeft);
  uic->ammo->setText("0");

  // Gauges at the top left.
  uic->speedometer = gauge(s, canvasObj, "speedometer", "gauge_dial", {24, -20}, 280);
  uic->fuelMeter = gauge(s, canvasObj, names::kFuelMeter, "fuel_dial", {320, -20}, 200);
  uic->turboMeter = gauge(s, canvasObj, "turbometer", "boost_dial", {535, -20}, 200);
  GameObject* lamp = rect(s, canvasObj, names::kFuelLamp, {0, 1}, {375, -200}, {90, 90});
  image(lamp, ui("fuel_lamp"));
  uic->fuelLamp = lamp;

  // Level progress at the top.
  GameObject* bar = rect(s, canvasObj, "progress", {0.5f, 1}, {0, -40}, {800, 40});
  auto* slider = Slider::build(*bar, ui("progress_bar_bg"), ui("progress_bar_fill"));
  sc->slider = slider;
  b.progress = slider;
  GameObject* flag = rect(s, bar, "flag", {1, 0.5f}, {40, 10}, {56, 72});
  image(flag, ui("progress_flag"));
  GameObject* levelName = rect(s, canvasObj, "levelname", {0.5f, 1}, {0, -88}, {600, 50});
  text(levelName, 34)->setText(fmt::format("Level {}", b.data.number));

  // The toast: a pill with the text, both fading together.
  GameObject* toastObj = rect(s, canvasObj, "toast", {0.5f, 0.5f}, {0, 170}, {900, 110});
  auto* toastBg = image(toastObj, ui("toast_bg"));
  (void)toastBg;
  GameObject* toastText = filling(s, toastObj, "toasttext");
  auto* toast = text(toastText, 54);
  toast->color = Color::rgba8(255, 244, 214);
  toast->setEnabled(false);
  sc->toast = toast;
  b.toast = toast;
  struct ToastBackdrop : Component {
    Text* t = nullptr;
    Image* bg = nullptr;
    void lateUpdate() override {
      bg->enabled() != t->enabled() ? bg->setEnabled(t->enabled()) : void();
      bg->color.a = t->color.a * 0.85f;
    }
  };
  auto* backdrop = toastObj->addComponent<ToastBackdrop>();
  backdrop->t = toast;
  backdrop->bg = toastBg;
  toastBg->setEnabled(false);

  // The menu panel and the loading overlay on a canvas above the controls.
  GameObject* overlay = s.createObject("MenuCanvas");
  overlay->addComponent<Canvas>()->sortingOrder = 10;
  overlay->addComponent<RectTransform>()->stretch();
  auto* menu = overlay->addComponent<PauseMenu>();
  b.menu = menu;
  sc->pauseMenu = menu;
  GameObject* pauseBtn = rect(s, canvasObj, "pausebutton", {1, 1}, {-30, -30}, {130, 130});
  image(pauseBtn, ui("pause"));
  pauseBtn->addComponent<Button>()->onClick = [menu] { menu->pause(); };
  menu->pauseButton = pauseBtn;
  menu->gas = gas;
  menu->rotateRight = right;
  menu->rotateLeft = left;

  GameObject* panelRoot = filling(s, overlay, "pausemenuui");
  image(panelRoot, nullptr)->color = Color{0, 0, 0, 0.45f};
  GameObject* panel = rect(s, panelRoot, "panel", {0.5f, 0.5f}, {0, 0}, {1100, 760});
  image(panel, ui("panel"));
  GameObject* title = rect(s, panel, "title", {0.5f, 1}, {0, -34}, {1000, 120});
  menu->titleText = text(title, 64);
  menu->titleText->setText("Paused");
  menu->resumeButton = menuButton(s, panel, "resume", "button_green", "Resume", {0, 170}, [menu] { menu->resume(); });
  menu->advertButton = menuButton(s, panel, "showad", "button_green", "Continue", {0, 170}, [menu] { menu->showAdvert(); });
  menuButton(s, panel, "restart", "button_orange", "Restart", {-230, 20}, [menu] { menu->restart(); });
  menuButton(s, panel, "menu", "button_orange", "Garage", {230, 20}, [menu] { menu->menu(); });
  menuButton(s, panel, "exit", "button_red", "Exit", {0, -130}, [menu] { menu->exit(); });
  menu->menuPanel = panelRoot;

  GameObject* loading = filling(s, overlay, "loadingscreen");
  image(loading, nullptr)->color = Color::rgba8(20, 24, 34, 235);
  GameObject* lbar = rect(s, loading, "loadingbar", {0.5f, 0.5f}, {0, -40}, {1000, 60});
  menu->slider = Slider::build(*lbar, ui("loading_bar_bg"), ui("loading_bar_fill"));
  GameObject* ltext = rect(s, loading, "loadingtext", {0.5f, 0.5f}, {0, 60}, {1000, 90});
  menu->progressText = text(ltext, 56);
  menu->progressText->setText("Loading 0 %");
  menu->loadingScreen = loading;
  panelRoot->setActive(false);
  loading->setActive(false);

  b.buttons = {{"gas", gas},       {"breack", brake}, {"rotateleft", left},      {"rotateright", right},
               {"turbo", boost},   {"shoot", shoot},  {"pausebutton", pauseBtn}};
}

}  // namespace dv
