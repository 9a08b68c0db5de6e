#include "scenes/MapScene.h"

#include <array>
#include <cmath>
#include <string>

#include "frontend/Carousel.h"
#include "frontend/FrontendKeys.h"
#include "frontend/LevelSelect.h"
#include "frontend/LevelSummary.h"
#include "frontend/MapController.h"
#include "frontend/BestRunCards.h"
#include "frontend/MapMarkers.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/FrontendUi.h"
#include "world/Levels.h"

namespace dv::game {

using fe::Anchor;

namespace {

constexpr float kPage = 1920;
constexpr int kDashesPerLevel = 4;
// The first level of each page: the second page opens on day 15, the third on day 30.
constexpr int kPageFirst[] = {1, 15, 30};

// The road across page p: y(x) = 600 + s * A * sin(pi * k * x / 1920).
struct Road {
  float k, a, s;
};
// Each road follows the one drawn on its page's picture.
constexpr Road kRoads[] = {{3, 250, 1}, {3, 260, -1}, {4, 230, -1}};

float roadY(int page, float x) {
  const Road& r = kRoads[page];
  return 600 + r.s * r.a * std::sin(kPi * r.k * x / kPage);
}

// Road point at a distance X along the whole strip of pages.
Vec2 roadAt(float X, int* page) {
  int p = std::clamp(static_cast<int>(X / kPage), 0, 2);
  float x = X - p * kPage;
  *page = p;
  return {x, roadY(p, x)};
}

float levelX(int level) {
  MapPlace place = mapPlace(level);
  return place.page * kPage + place.centre.x;
}

}  // namespace

const MapPage& mapPage(int page) {
  static const MapPage pages[] = {
      {"frontend/map_page1.svg", {"dusk_hills"}},
      {"frontend/map_page2.svg", {"desert"}},
      {"frontend/map_page3.svg", {"dark_forest", "ruined_city"}},
  };
  return pages[std::clamp(page, 0, 2)];
}

MapPlace mapPlace(int level) {
  int page = level >= kPageFirst[2] ? 2 : level >= kPageFirst[1] ? 1 : 0;
  int slot = level - kPageFirst[page];
  float x = kPage * static_cast<float>(slot + 1) / 17.0f;
  return {page, {x, roadY(page, x)}};
}

void buildMapScene(SceneBuild& build) {
  build.step("services", [](Scene& scene) { fe::ensureStoreServices(scene); });
  build.step("map", [](Scene& scene) {
    Scene::ConstructionScope scope(scene);
    GameObject* canvas = fe::canvas(scene, "mapcanvas", 0);
    GameObject* controllerObj = scene.createObject("mapcontroller");
    auto* controller = controllerObj->addComponent<MapController>();
    auto* scroll = controllerObj->addComponent<Carousel>();
    controller->mapCarousel = scroll;
    controller->levelCount = levels::kCount;
    controller->dashCount = kDashesPerLevel;
    scroll->pageWidth = kPage;

    // One page on show at any window shape; the others wait outside the view.
    GameObject* view = fe::pageView(canvas, "mapview");
    GameObject* strip = fe::node(view, "mapstrip", Anchor::Centre, {0, 0}, {kPage, 1080});
    scroll->panel = strip->getComponent<RectTransform>();
    GameObject* pages[3];
    GameObject* routes[3];
    GameObject* markers[3];
    for (int p = 0; p < 3; ++p) {
      pages[p] = fe::node(strip, "map" + std::to_string(p), Anchor::Centre, {kPage * p, 0}, {kPage, 1080});
      fe::image(pages[p], "art", mapPage(p).art, Anchor::Centre, {0, 0}, {kPage, 1080});
      routes[p] = fe::fill(pages[p], "route");
      markers[p] = fe::fill(pages[p], "markers");
      scroll->entries.push_back(pages[p]);
    }

    // The dashes from each level to the next, in path order, sampled along the road.
    for (int level = 1; level < levels::kCount; ++level) {
      float from = levelX(level), to = levelX(level + 1);
      for (int j = 0; j < kDashesPerLevel; ++j) {
        float X = from + (to - from) * (j + 1) / (kDashesPerLevel + 1);
        int page = 0;
        Vec2 at = roadAt(X, &page);
        int pageAhead = 0;
        Vec2 ahead = roadAt(X + 4, &pageAhead);
        float angle = std::atan2(-(ahead.y - at.y), 4.0f) * kRad2Deg;
        Image* dash = fe::image(routes[page], "dash" + std::to_string(controller->dashes.size()), "frontend/map_dash.svg",
                                Anchor::TopLeft, at, {28, 12});
        dash->gameObject().transform().setLocalRotation(angle);
        dash->gameObject().setActive(false);
        controller->dashes.push_back(&dash->gameObject());
      }
    }

    // The level markers: a tap passes "1." + n to the level selection.
    auto* select = controllerObj->addComponent<LevelSelect>();
    auto* looks = controllerObj->addComponent<MapMarkers>();
    looks->levelSelect = select;
    auto* bestRuns = controllerObj->addComponent<BestRunCards>();
    for (int level = 1; level <= levels::kCount; ++level) {
      MapPlace place = mapPlace(level);
      std::string worldLevel = "1." + std::to_string(level);
      Button* marker = fe::button(markers[place.page], keys::buttons::kSelectLevelPrefix + worldLevel, "frontend/map_marker.svg",
                                  Anchor::TopLeft, place.centre, {90, 90}, [select, worldLevel] { select->selectLevel(worldLevel); });
      looks->markers.push_back(marker->gameObject().getComponent<Image>());
      fe::text(&marker->gameObject(), "number", std::to_string(level), Anchor::Centre, {0, 2}, {80, 60}, 34);
      // The level's best stars just under its marker.
      std::array<Image*, 3> stars{};
      for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] =
            fe::image(&marker->gameObject(), keys::objects::kMarkerStar + std::to_string(i + 1), "ui/star.svg",
                      Anchor::Bottom, {-30.0f + 30.0f * static_cast<float>(i), 16}, {34, 34});
      bestRuns->markerStars.push_back(stars);
    }

    // Lock overlays over the pages not reached yet; shown by the level count.
    for (int p = 0; p < 3; ++p) {
      controller->pageLocks[p] = &fe::image(pages[p], "lock", "frontend/map_lock_overlay.svg", Anchor::Centre, {0, 0},
                                          {kPage, 1080})->gameObject();
    }

    // The cards strip along the bottom, one card per level, 1000 units apart.
    auto* cards = controllerObj->addComponent<Carousel>();
    select->levelCards = cards;
    cards->pageWidth = 1000;
    // The frame shows one card; the others slide in and out through its edges.
    GameObject* cardView = fe::node(canvas, "levelcards", Anchor::Bottom, {0, -75}, {1000, 110});
    cardView->addComponent<RectMask>();
    GameObject* cardStrip = fe::node(cardView, "cardstrip", Anchor::Centre, {0, 0}, {1000, 110});
    cards->panel = cardStrip->getComponent<RectTransform>();
    for (int level = 1; level <= levels::kCount; ++level) {
      GameObject* card = fe::node(cardStrip, keys::objects::kCardPrefix + std::to_string(level), Anchor::Centre, {1000.0f * (level - 1), 0},
                                  {760, 110});
      fe::image(card, "bg", "ui/row_bg.svg", Anchor::Centre, {0, 0}, {760, 110});
      fe::image(card, keys::objects::kCardStar, "ui/star.svg", Anchor::Left, {58, 0}, {64, 64});
      fe::image(card, keys::objects::kCardLock, "ui/lock.svg", Anchor::Left, {58, 0}, {56, 61})->gameObject().setActive(false);
      fe::text(card, "title", levelHeading(level), Anchor::Left, {330, 0}, {440, 60}, 40);
      cards->entries.push_back(card);
    }
    // Plays the level of the card on show, over the card's right end.
    fe::labelButton(canvas, keys::buttons::kPlayLevel, "ui/button_green.svg", texts::kPlay, Anchor::Bottom, {255, -75},
                    {230, 88}, 40, [select] { select->playLevel(); });
    // Over the card's right end, above PLAY: the best run of the card's level, played back.
    bestRuns->cards = cards;
    bestRuns->watchButton = &fe::labelButton(canvas, keys::buttons::kWatchBest, "ui/button_blue.svg", texts::kWatchBest,
                                             Anchor::Bottom, {255, -165}, {330, 70}, 30, [bestRuns] { bestRuns->watch(); })
                                ->gameObject();
    fe::button(canvas, keys::buttons::kCardLeft, "ui/arrow_left.svg", Anchor::Bottom, {-560, -75}, {70, 94},
               [cards] { cards->step(-1); });
    fe::button(canvas, keys::buttons::kCardRight, "ui/arrow_right.svg", Anchor::Bottom, {560, -75}, {70, 94},
               [cards] { cards->step(1); });

    // Fixed on screen: the way back, the page arrows and the day.
    fe::button(canvas, keys::buttons::kMapBack, "ui/icon_back.svg", Anchor::TopLeft, {100, 95}, {140, 140},
               [controller] { controller->startGame(); });
    fe::button(canvas, keys::buttons::kPageLeft, "ui/arrow_left.svg", Anchor::Left, {90, -280}, {110, 150},
               [scroll] { scroll->step(-1); });
    fe::button(canvas, keys::buttons::kPageRight, "ui/arrow_right.svg", Anchor::Right, {-90, -280}, {110, 150},
               [scroll] { scroll->step(1); });
    fe::image(canvas, "daybadge", "frontend/day_badge.svg", Anchor::Top, {0, 90}, {320, 110});
    select->dayText = fe::text(canvas, keys::objects::kDay, texts::kFirstDay, Anchor::Top, {30, 90}, {200, 70}, 48);
    select->map = controller;

    fe::LoadingScreen loading = fe::loadingScreen(canvas);
    controller->loadingScreen = loading.root;
    controller->slider = loading.slider;
    controller->progressText = loading.progressText;
  });
}

}  // namespace dv::game
