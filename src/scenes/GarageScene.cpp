/*
 * Builds the garage in named steps that share one struct of pointers. The controllers come first;
 * the later steps create the car strip, the pages and the panels, and hang their widgets on those
 * controllers through plain fields. Control flows back through button callbacks, which hold
 * controller pointers of their own. The economy decides which cars are offered and at what price,
 * and a layout file per car decides where its parts are drawn. The order of the steps matters,
 * since the shared pointers are null until the controllers step has filled them.
 */
#include "scenes/GarageScene.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/GarageController.h"
#include "frontend/GarageTabs.h"
#include "frontend/LevelSummary.h"
#include "frontend/UpgradeShop.h"
#include "frontend/WeaponsMenuToggle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/DailyRewardUi.h"
#include "scenes/FrontendUi.h"
#include "scenes/SocialUi.h"
#include "services/AdvertButtonState.h"
#include "frontend/SettingsPanel.h"
#include "scenes/SettingsUi.h"
#include "scenes/Economy.h"
#include "world/Levels.h"

namespace dv::game {

using fe::Anchor;

namespace {

// Pixels per world unit of the car pictures on the turntable.
constexpr float kCarScale = 160;
// Where the wheels touch the turntable, from the top of the reference screen.
constexpr float kTurntableY = 870;

// The layout file alone stands for the car's art; the pictures it names are not looked for here.
bool carArtExists(int index) {
  return std::filesystem::exists(resources::assetPath("sprites/cars/car" + std::to_string(index) + "/layout.json"));
}

// Takes both numbers or neither: [1.5] or [1, "2"] gives the whole default, not a mix of the two.
Vec2 vec(const nlohmann::json& j, Vec2 def = {}) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return def;
  return {j[0].get<float>(), j[1].get<float>()};
}

// Draws one car of the carousel from its layout file: body, wheels, turbo, sword and the
// four gun models, placed as on the driving car. Returns the record the upgrade shop keeps
// in step with the car's upgrades.
UpgradeShop::CarItems carPicture(GameObject* entry, int index) {
  UpgradeShop::CarItems parts;
  std::string dir = "cars/car" + std::to_string(index) + "/";
  RegularFile file = readRegularFile(resources::assetPath("sprites/" + dir + "layout.json"));
  // With exceptions switched off, broken JSON comes back as a discarded value, which the next test
  // catches together with a top level that is no object.
  nlohmann::json layout = nlohmann::json::parse(file.content, nullptr, false);
  if (layout.is_discarded() || !layout.is_object()) {
    log::warn("sprites/{}layout.json: not a JSON object; the garage shows a plain car", dir);
    // An empty object makes the lookups below miss, so the car is drawn from the default
    // positions, sizes and file names.
    layout = nlohmann::json::object();
  }
  // field returns a reference to this null value when a key is missing, so it has to live as long
  // as the references taken below.
  const nlohmann::json none;
  // Looking up a key in something that is not an object gives null again. That lets lookups be
  // nested, such as "turbo" inside "sprites", with no test in between.
  auto field = [&](const nlohmann::json& obj, const char* key) -> const nlohmann::json& {
    auto it = obj.find(key);
    return obj.is_object() && it != obj.end() ? *it : none;
  };
  float radius = field(layout, "wheelRadius").is_number() ? field(layout, "wheelRadius").get<float>() : 0.5f;
  Vec2 back = vec(field(layout, "backWheel"), {-1.2f, -0.5f});
  Vec2 front = vec(field(layout, "frontWheel"), {1.2f, -0.5f});
  // The car's origin sits so that its wheels stand on the turntable.
  float originY = kTurntableY - 540 - (radius - back.y) * kCarScale;
  // Turns layout units with y upwards into pixels from the screen's centre with y downwards. With
  // radius 0.5 and the back wheel at y -0.5, originY is 330 - 160 = 170. The wheel's centre then
  // lands at 250 and its lowest point, 80 further down, at 330, which is 870 from the top of the
  // 1080 screen.
  auto place = [&](Vec2 at) { return Vec2{at.x * kCarScale, originY - at.y * kCarScale}; };
  // Draws one part. A file or size in spec wins over the defaults, and sizes are in layout units:
  // the default body of 4.2 by 1.8 becomes 672 by 288 pixels.
  auto piece = [&](const std::string& name, const nlohmann::json& spec, const std::string& defFile, Vec2 at,
                   Vec2 defSize) {
    std::string file = field(spec, "file").is_string() ? field(spec, "file").get<std::string>() : defFile;
    Vec2 size = vec(field(spec, "size"), defSize);
    return fe::image(entry, name, dir + file, Anchor::Centre, place(at), size * kCarScale);
  };
  const nlohmann::json& sprites = field(layout, "sprites");

  // Drawn back to front: turbo and sword sit behind the body's outline, the gun on the roof.
  parts.turboUi = &piece("turbo", field(sprites, "turbo"), "turbo.svg", vec(field(layout, "turbo")), {1, 0.7f})
                       ->gameObject();
  parts.swordUi = &piece("sword", field(sprites, "sword"), "sword.svg", vec(field(layout, "sword")), {1.2f, 0.9f})
                        ->gameObject();
  piece("body", field(layout, "body"), "body.svg", {0, 0}, {4.2f, 1.8f});
  const nlohmann::json& wheel = field(layout, "wheel");
  // The default size is the wheel's diameter, so a radius of 0.5 gives a 160 pixel wheel. A "size"
  // in the layout's "wheel" entry would take precedence over the radius.
  parts.backWheel = piece("backwheel", wheel, "wheel.svg", back, {radius * 2, radius * 2});
  parts.frontWheel = piece("frontwheel", wheel, "wheel.svg", front, {radius * 2, radius * 2});
  const nlohmann::json& wheels = field(layout, "wheels");
  // Addresses of the record's three fields, so that one loop can fill them.
  std::array<std::shared_ptr<Sprite>*, 3> art = {&parts.wheel1, &parts.wheel2, &parts.wheel3};
  for (size_t i = 0; i < 3; ++i) {
    // A missing or wrong entry falls back to a numbered name that starts at 1: index 0 gives
    // wheel1.svg.
    std::string file = wheels.is_array() && i < wheels.size() && wheels[i].is_string() ? wheels[i].get<std::string>()
                                                                                        : "wheel" + std::to_string(i + 1) + ".svg";
    *art[i] = Sprite::load("sprites/" + dir + file);
  }
  const nlohmann::json& guns = field(sprites, "guns");
  std::array<GameObject**, 4> gunSlots = {&parts.weapon0Ui, &parts.weapon1Ui, &parts.weapon2Ui, &parts.weapon3Ui};
  for (size_t i = 0; i < 4; ++i) {
    // A missing gun entry becomes null, and piece then uses gun0.svg to gun3.svg. The four models
    // share one mounting point, so just the first is left switched on.
    const nlohmann::json& spec = guns.is_array() && i < guns.size() ? guns[i] : none;
    *gunSlots[i] = &piece("gun" + std::to_string(i), spec, "gun" + std::to_string(i) + ".svg", vec(field(layout, "gun")),
                          {2, 0.9f})
                        ->gameObject();
    (*gunSlots[i])->setActive(i == 0);
  }
  // Both start hidden, as on a car with no upgrades; their objects stay in the returned record so
  // that they can be switched on later.
  parts.turboUi->setActive(false);
  parts.swordUi->setActive(false);
  return parts;
}

// Three bar segments under an upgrade: the unlit groove always, the lit ones switched by
// the level; returns the lit ones, lowest first.
GarageController::Bar levelBar(GameObject* parent, const std::string& name, Anchor anchor, Vec2 centre, Vec2 segment) {
  GarageController::Bar bar{};
  for (int i = 0; i < 3; ++i) {
    // Spreads the segments around the centre with gaps of 6 pixels: a width of 58 puts them at
    // -64, 0 and +64.
    Vec2 at{centre.x + (i - 1) * (segment.x + 6), centre.y};
    // The groove is made before its lit twin at the same place, so the lit one covers it when
    // switched on.
    fe::image(parent, name + "off" + std::to_string(i), "ui/bar_segment_off.svg", anchor, at, segment);
    bar[i] = &fe::image(parent, name + "on" + std::to_string(i), "ui/bar_segment_on.svg", anchor, at, segment)
                  ->gameObject();
    bar[i]->setActive(false);
  }
  return bar;
}

}  // namespace

std::vector<CarOffer> carOffers() {
  std::vector<CarOffer> out;
  // What each car costs comes from the economy file; only cars whose art exists are sold.
  const std::vector<int>& prices = economy().carPrices;
  // Car 0 is listed without looking for its art. As the economy refuses an empty price list, the
  // result holds at least that car. The index kept is the one in the price list, which also names
  // the car's art folder.
  for (int i = 0; i < static_cast<int>(prices.size()); ++i)
    if (i == 0 || carArtExists(i)) out.push_back({i, prices[i]});
  return out;
}

}  // namespace dv::game

namespace dv::game {

void buildGarageScene(SceneBuild& build) {
  build.step("services", [](Scene& scene) { fe::ensureStoreServices(scene); });
  // The garage's parts, shared by its build steps.
  struct Parts {
    GameObject* canvas;
    GarageController* shop;
    Carousel* carousel;
    UpgradeShop* items;
    GarageTabs* tabs;
    Carousel* weaponStrip;
    WeaponsMenuToggle* gunMenu;
  };
  // The steps' lambdas each hold a share of this struct, so it lives as long as any of them, even
  // after this function has returned. It starts with null pointers.
  auto parts = std::make_shared<Parts>();
  build.step("controllers", [parts](Scene& scene) {
    Scene::ConstructionScope scope(scene);
    GameObject* canvas = fe::canvas(scene, "garagecanvas", 0);
    fe::backdrop(fe::fill(canvas, "background"), "art", "frontend/garage_background.svg");

    // Controllers first: the garage controller opens the save file before the carousel and
    // the shop start.
    GameObject* controllers = scene.createObject("shopcontroller");
    auto* shop = controllers->addComponent<GarageController>();
    shop->purchaseSource = controllers->addComponent<AudioSource>();
    shop->purchaseClip = AudioClip::sound("purchase");
    GameObject* carouselObj = scene.createObject("carcarousel");
    auto* carousel = carouselObj->addComponent<Carousel>();
    shop->carCarousel = carousel;
    GameObject* shopObj = scene.createObject("upgradeshop");
    auto* items = shopObj->addComponent<UpgradeShop>();
    items->garageController = shop;
    // The shop holds its own copies of the three prices, so loading the economy again does not
    // change a garage that is already built.
    items->firstPrice = economy().upgradePrices[0];
    items->secondPrice = economy().upgradePrices[1];
    items->thirdPrice = economy().upgradePrices[2];
    items->purchaseSource = shopObj->addComponent<AudioSource>();
    items->purchaseClip = AudioClip::sound("purchase");
    GameObject* tabsObj = scene.createObject("tabs");
    auto* tabs = tabsObj->addComponent<GarageTabs>();
    tabs->clickSource = tabsObj->addComponent<AudioSource>();
    tabs->click = AudioClip::sound("click");
    tabs->backgroundSource = tabsObj->addComponent<AudioSource>();
    tabs->backgroundSource->volume = 0.25f;
    tabs->backgroundClip = AudioClip::sound("garage_ambience");
    GameObject* weaponObj = scene.createObject("weaponcarousel");
    auto* weaponStrip = weaponObj->addComponent<Carousel>();
    shop->weaponCarousel = weaponStrip;
    auto* gunMenu = weaponObj->addComponent<WeaponsMenuToggle>();

    *parts = {canvas, shop, carousel, items, tabs, weaponStrip, gunMenu};
  });
  build.step("cars", [parts](Scene& scene) {
    Scene::ConstructionScope scope(scene);
    // The names are bound by position, so they must follow the order of the members of Parts, here
    // and in the later steps. A callback that captures one of them copies the pointer and does not
    // need the struct afterwards.
    auto& [canvas, shop, carousel, items, tabs, weaponStrip, gunMenu] = *parts;
    // The car strip: one car per screen width, always in view on the turntable.
    GameObject* strip = fe::node(canvas, "carstrip", Anchor::Centre, {0, 0}, {1920, 1080});
    carousel->panel = strip->getComponent<RectTransform>();
    // Has to match the spacing of the entries below, which stand 1920 apart: car 2 is at x 3840.
    carousel->pageWidth = 1920;
    for (const CarOffer& offer : carOffers()) {
      GameObject* entry = fe::node(strip, keys::objects::kCarPrefix + std::to_string(offer.index), Anchor::Centre,
                                   {1920.0f * offer.index, 0}, {1920, 1080});
      carousel->entries.push_back(entry);
      // Pushed in the same pass as the carousel entry, so position n in both lists means the same
      // car.
      items->items.push_back(carPicture(entry, offer.index));
      // The buy button group: a padlock on the car's side, below the upgrade bars, and the
      // price button below the turntable.
      GameObject* holder = fe::node(entry, keys::objects::kBuyGroup, Anchor::Centre, {0, 0}, {1920, 1080});
      fe::image(holder, "lock", "ui/lock.svg", Anchor::Centre, {0, 120}, {120, 130});
      // Copied so that the button's callback owns the value; offer is gone once the loop ends.
      int price = offer.price;
      fe::labelButton(holder, keys::buttons::kBuyCar, "ui/button_orange.svg",
                      texts::kBuyCarPrefix + std::to_string(price) + texts::kMoney, Anchor::Centre, {0, 440}, {420, 120},
                      46, [shop, price] { shop->buyCar(price); });
    }

  });
  build.step("pages", [parts](Scene& scene) {
    Scene::ConstructionScope scope(scene);
    auto& [canvas, shop, carousel, items, tabs, weaponStrip, gunMenu] = *parts;
    // Top bar: back to the map, money, day, leaderboard.
    fe::button(canvas, keys::buttons::kBack, "ui/icon_map.svg", Anchor::TopLeft, {100, 95}, {140, 140}, [shop] { shop->back(); });
    fe::image(canvas, "coin", "ui/coin_icon.svg", Anchor::TopLeft, {240, 95}, {90, 90});
    // Left-aligned so that the amount grows away from the coin: the rectangle starts at 470 - 180
    // = 290, just right of the coin's edge at 285.
    shop->moneyAmountText = fe::text(canvas, keys::objects::kMoney, texts::kNoMoney, Anchor::TopLeft, {470, 95}, {360, 90},
                                     64, fe::colour::gold, fe::Align::Left);
    fe::image(canvas, "daybadge", "frontend/day_badge.svg", Anchor::Top, {0, 90}, {320, 110});
    shop->dayText = fe::text(canvas, keys::objects::kDay, texts::kFirstDay, Anchor::Top, {30, 90}, {200, 70}, 48);
    shop->leaderboardButton = &fe::button(canvas, keys::buttons::kOpenLeaderboards, "ui/icon_leaderboard.svg", Anchor::TopRight,
                                          {-100, 95}, {140, 140}, [shop] { shop->openLeaderboards(); })
                                   ->gameObject();
    // Built before its button because the callback captures the panel's pointer.
    SettingsPanel* settings = buildSettingsPanel(scene);
    fe::button(canvas, keys::buttons::kSettings, "ui/icon_settings.svg", Anchor::TopRight, {-260, 95}, {120, 120},
               [settings] { settings->open(); });

    // Tabs.
    // Each tab carries its marker, a pointer under it shown while the tab is chosen.
    auto tab = [&](const char* name, const char* label, float x, GameObject** marker, std::function<void()> fn) {
      // The marker is made a child of the button, so it moves and hides with it. It is written
      // through the pointer passed in, which is how one lambda fills three different fields of the
      // tabs.
      Button* b = fe::labelButton(canvas, name, "ui/tab.svg", label, Anchor::Top, {x, 235}, {360, 110}, 40, std::move(fn));
      *marker = &fe::image(&b->gameObject(), "marker", "ui/tab_marker.svg", Anchor::Bottom, {0, 14}, {60, 34})->gameObject();
      (*marker)->setActive(false);
      return &b->gameObject();
    };
    // The tabs are 360 wide and 400 apart, which leaves 40 pixels between neighbours.
    tabs->carsButton = tab(keys::buttons::kCarsTab, texts::kCars, -400, &tabs->carsMarker, [tabs] { tabs->showCars(); });
    tabs->weaponsButton =
        tab(keys::buttons::kWeaponsTab, texts::kWeapons, 0, &tabs->weaponsMarker, [tabs] { tabs->showWeapons(); });
    tabs->levelsButton =
        tab(keys::buttons::kLevelsTab, texts::kLevels, 400, &tabs->levelsMarker, [tabs] { tabs->showLevels(); });
    tabs->tabArt = Sprite::load("sprites/ui/tab.svg");
    tabs->selectedTabArt = Sprite::load("sprites/ui/tab_selected.svg");

    // Cars page: the carousel arrows and the seven upgrades of the car on show.
    GameObject* cars = fe::fill(canvas, keys::objects::kCarsPage);
    tabs->carsPanel = cars;
    // The carousel is told its page as well, since the car strip itself hangs on the canvas and
    // not on this page.
    carousel->page = cars;
    // Leaving the Cars page on a car not owned brings the car that drives back on show.
    tabs->onSelect = [shop, cars](GameObject* page) {
      // Compares addresses, so it depends on being handed the same object that was stored as
      // carsPanel.
      if (page != cars) shop->showRunCar();
    };
    fe::button(cars, keys::buttons::kCarLeft, "ui/arrow_left.svg", Anchor::Left, {110, 160}, {120, 160},
               [carousel] { carousel->step(-1); });
    fe::button(cars, keys::buttons::kCarRight, "ui/arrow_right.svg", Anchor::Right, {-110, 160}, {120, 160},
               [carousel] { carousel->step(1); });
    // One row for each upgrade tile: op names the button and is the prefix of its label and bar
    // segments, bar points at the controller's field to fill, and open is the shop method a press
    // runs.
    struct Tile {
      const char* op;
      const char* icon;
      const char* label;
      GarageController::Bar* bar;
      void (UpgradeShop::*open)();
    };
    const Tile tiles[] = {
        {keys::buttons::kOpenEngine, "ui/item_engine.svg", texts::tiles::kEngine, &shop->engineBar, &UpgradeShop::openEngine},
        {keys::buttons::kOpenWheels, "ui/item_wheels.svg", texts::tiles::kWheels, &shop->wheelsBar, &UpgradeShop::openWheels},
        {keys::buttons::kOpenSuspension, "ui/item_suspension.svg", texts::tiles::kSuspension, &shop->suspensionBar,
         &UpgradeShop::openSuspension},
        {keys::buttons::kOpenTurbo, "ui/item_turbo.svg", texts::tiles::kTurbo, &shop->turboBar, &UpgradeShop::openTurbo},
        {keys::buttons::kOpenTank, "ui/item_tank.svg", texts::tiles::kTank, &shop->tankBar, &UpgradeShop::openTank},
        {keys::buttons::kOpenSword, "ui/item_sword.svg", texts::tiles::kSword, &shop->swordBar, &UpgradeShop::openSword},
        {keys::buttons::kOpenWeapons, "ui/item_weapons.svg", texts::tiles::kWeapons, &shop->weaponBar,
         &UpgradeShop::openWeapons},
    };
    // The count must agree with the rows of the table above.
    for (int i = 0; i < 7; ++i) {
      const Tile& t = tiles[i];
      // Centres the row on the fourth tile: x runs from -705 to 705 in steps of 235, just wider
      // than the 230 pixel labels.
      float x = (i - 3) * 235.0f;
      // Copies the method pointer out of the table, which no longer exists when the button is
      // pressed.
      auto open = t.open;
      fe::button(cars, t.op, t.icon, Anchor::Top, {x, 385}, {130, 130}, [items, open] { (items->*open)(); });
      fe::text(cars, std::string(t.op) + "label", t.label, Anchor::Top, {x, 468}, {230, 40}, 28);
      *t.bar = levelBar(cars, t.op, Anchor::Top, {x, 505}, {58, 22});
    }
    cars->setActive(false);

    // Weapons page: the gun viewer over the four gun models of the first car.
    GameObject* weapons = fe::fill(canvas, keys::objects::kWeaponsPage);
    tabs->weaponsPanel = weapons;
    weaponStrip->page = weapons;
    fe::labelButton(weapons, keys::buttons::kOpenGunMenu, "ui/button_blue.svg", texts::kGuns, Anchor::Top, {0, 360}, {360, 110}, 44,
                    [gunMenu] { gunMenu->openMenu(); });
    GameObject* viewer = fe::node(weapons, "weaponsmenu", Anchor::Top, {0, 520}, {1920, 200});
    gunMenu->weaponsMenu = viewer;
    // A shelf in front of the car showing the gun on show and its two neighbours whole; the
    // others slide in and out through the shelf's frame.
    fe::tint(viewer, "shade", {0.05f, 0.07f, 0.1f, 0.82f}, Anchor::Centre, {0, 0}, {1400, 200});
    // Three pages of 400 fill the 1200 pixel frame: the gun on show covers -200 to 200 and its
    // neighbours reach to -600 and 600.
    GameObject* gunFrame = fe::node(viewer, "weaponframe", Anchor::Centre, {0, 0}, {1200, 200});
    gunFrame->addComponent<RectMask>();
    // One page wide, though its entries run on to the right; the mask is on the frame, so it is
    // the frame's edge that cuts them.
    GameObject* gunStrip = fe::node(gunFrame, "weaponstrip", Anchor::Centre, {0, 0}, {400, 200});
    weaponStrip->panel = gunStrip->getComponent<RectTransform>();
    // Equals the 400 pixel spacing of the entries below, as with the car strip.
    weaponStrip->pageWidth = 400;
    for (int i = 0; i < 4; ++i) {
      GameObject* entry = fe::node(gunStrip, keys::objects::kWeaponPrefix + std::to_string(i), Anchor::Centre,
                                   {400.0f * i, 0}, {400, 200});
      weaponStrip->entries.push_back(entry);
      // These pictures come from the first car's folder by fixed names, whichever car is on show.
      fe::image(entry, "gun", "cars/car0/gun" + std::to_string(i) + ".svg", Anchor::Centre, {0, -20}, {300, 135});
      fe::text(entry, "name", texts::kGunNames[i], Anchor::Centre, {0, 70}, {360, 40}, 28);
      GameObject* holder = fe::node(entry, keys::objects::kBuyGroup, Anchor::Centre, {0, 0}, {400, 200});
      fe::button(holder, keys::buttons::kUpgradeGun, "ui/icon_next.svg", Anchor::Centre, {150, -60}, {70, 70},
                 [items] { items->openWeapons(); });
    }
    // The arrows belong to the viewer, outside the masked frame, and stand beside the shade: its
    // edge is at 700 and they begin at 715.
    fe::button(viewer, keys::buttons::kWeaponLeft, "ui/arrow_left.svg", Anchor::Centre, {-760, 0}, {90, 120},
               [weaponStrip] { weaponStrip->step(-1); });
    fe::button(viewer, keys::buttons::kWeaponRight, "ui/arrow_right.svg", Anchor::Centre, {760, 0}, {90, 120},
               [weaponStrip] { weaponStrip->step(1); });
    // The viewer has a switch of its own inside the page, so showing the page does not open it;
    // the gun menu does.
    viewer->setActive(false);
    weapons->setActive(false);

  });
  build.step("panels", [parts](Scene& scene) {
    Scene::ConstructionScope scope(scene);
    auto& [canvas, shop, carousel, items, tabs, weaponStrip, gunMenu] = *parts;
    // Levels page: the day's level and the progress over all levels, above the car's roof (the
    // roof guns reach up to about 510).
    GameObject* levels = fe::fill(canvas, keys::objects::kLevelsPage);
    tabs->levelsPanel = levels;
    // On an object of its own rather than on the page, so the summary is not switched off when the
    // Levels page is hidden.
    auto* summaryObj = scene.createObject("levelsummary");
    auto* summary = summaryObj->addComponent<LevelSummary>();
    summary->garageController = shop;
    summary->heading = fe::text(levels, keys::objects::kNextLevelHeading, levelHeading(1), Anchor::Top, {0, 345},
                                {800, 100}, 80, fe::colour::gold);
    GameObject* barRoot = fe::node(levels, "progress", Anchor::Top, {0, 425}, {800, 40});
    fe::image(barRoot, "groove", "ui/progress_bar_bg.svg", Anchor::Centre, {0, 0}, {800, 40});
    Image* barFill = fe::image(barRoot, "fill", "ui/progress_bar_fill.svg", Anchor::Centre, {0, 0}, {800, 40});
    summary->progress = barRoot->addComponent<Slider>();
    // The slider is put together by hand here: the groove is a plain picture behind, and the
    // slider is given just the part that shows the progress.
    summary->progress->fill = barFill;
    summary->finished = fe::text(levels, keys::objects::kFinishedLevels, levelsFinishedText(0, levels::kCount),
                                 Anchor::Top, {0, 475}, {800, 50}, 34);

    // Always at hand: into the day's level.
    fe::labelButton(canvas, keys::buttons::kPlay, "ui/button_green.svg", texts::kPlay, Anchor::BottomRight, {-270, -105}, {460, 142},
                    64, [shop] { shop->startGame(); });

    // The upgrade panel.
    GameObject* panel = fe::node(canvas, keys::objects::kPurchasePanel, Anchor::Centre, {0, 0}, {900, 600});
    items->purchasePanel = panel;
    // Far larger than the panel, to darken the whole screen around it: it reaches 2000 pixels to
    // each side of the centre, where half the reference screen is 960. As a child of the panel it
    // comes and goes with it.
    fe::tint(panel, "shade", {0, 0, 0, 0.55f}, Anchor::Centre, {0, 0}, {4000, 3000});
    fe::image(panel, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, {900, 600});
    // Offsets in the panel are measured from its top left corner, so x 450 is the middle of its
    // 900 pixel width.
    items->title = fe::text(panel, keys::objects::kPanelTitle, "", Anchor::TopLeft, {450, 89}, {760, 90}, 54);
    items->description = fe::text(panel, keys::objects::kPanelDescription, "", Anchor::TopLeft, {450, 250}, {740, 110}, 34,
                                  fe::colour::white, fe::Align::Centre, false);
    // The panel has a bar apart from those under the tiles, with its segments at x 334, 450 and
    // 566.
    GarageController::Bar bar = levelBar(panel, keys::objects::kPanelBar, Anchor::TopLeft, {450, 345}, {110, 40});
    items->panelBar = bar;
    items->price = fe::text(panel, keys::objects::kPanelPrice, texts::kFirstPrice, Anchor::TopLeft, {450, 410}, {500, 60}, 48, fe::colour::gold);
    items->buyButton = fe::labelButton(panel, keys::buttons::kBuyItem, "ui/button_green.svg", texts::kBuy, Anchor::TopLeft,
                                       {450, 500}, {340, 105}, 48, [items] { items->buyItem(); });
    // Depends on labelButton naming its text object "label"; a change of that name has to be made
    // here too.
    items->buyLabel = items->buyButton->gameObject().findChild("label")->getComponent<Text>();
    fe::button(panel, keys::buttons::kClosePanel, "ui/icon_close.svg", Anchor::TopLeft, {840, 60}, {100, 100},
               [items] { items->closePanel(); });
    panel->setActive(false);

    // The pop-up when money runs short: a video that pays money.
    GameObject* popup = fe::node(canvas, keys::objects::kAdvertPopup, Anchor::Centre, {0, 0}, {900, 600});
    // The garage controller and the upgrade shop share this one pop-up, since either a car or an
    // upgrade can cost more than the player has.
    shop->advertPopup = popup;
    items->advertPopup = popup;
    fe::tint(popup, "shade", {0, 0, 0, 0.55f}, Anchor::Centre, {0, 0}, {4000, 3000});
    fe::image(popup, "bg", "ui/popup.svg", Anchor::Centre, {0, 0}, {900, 600});
    fe::text(popup, keys::objects::kPanelTitle, texts::kNotEnoughMoney, Anchor::TopLeft, {450, 89}, {760, 90}, 54);
    fe::text(popup, "offer", texts::kWatchForMoney, Anchor::TopLeft, {450, 260}, {740, 100}, 36,
             fe::colour::white, fe::Align::Centre, false);
    Button* watch = fe::labelButton(popup, keys::buttons::kShowAdvert, "ui/button_green.svg", texts::kWatch, Anchor::TopLeft,
                                    {450, 440}, {380, 118}, 48, [shop] { shop->showAdvert(); });
    // Sits on the button's object and is handed the text line below it, which starts hidden and
    // empty.
    auto* watchState = watch->gameObject().addComponent<AdvertButtonState>();
    watchState->button = watch;
    watchState->reason = fe::text(popup, "noadverts", "", Anchor::TopLeft, {450, 540}, {760, 50}, 30,
                                  fe::colour::white, fe::Align::Centre, false);
    watchState->reason->gameObject().setActive(false);
    fe::button(popup, keys::buttons::kClosePopup, "ui/icon_close.svg", Anchor::TopLeft, {840, 60}, {100, 100},
               [shop] { shop->close(); });
    popup->setActive(false);

    buildFollowOffer(scene, canvas);
    buildDailyRewards(scene, canvas);

    // The display gets a canvas of order 50, above this one at 0. The returned struct is local, so
    // its three pointers are copied to the controller, which outlasts this step.
    fe::LoadingScreen loading = fe::loadingScreen(canvas);
    shop->loadingScreen = loading.root;
    shop->slider = loading.slider;
    shop->progressText = loading.progressText;
  });
}

}  // namespace dv::game
