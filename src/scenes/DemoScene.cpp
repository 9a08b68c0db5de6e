/*
 * Builds a small driving scene in code: wavy ground, a buggy on two motor wheels, a loose box and
 * a simple interface. build() makes the bodies first and then the joints that tie them together. A
 * DemoDirector is given the joints, the buggy, the camera and the interface parts, and the
 * on-screen button calls its toggle(). The director is made before the interface because the
 * title, the slider and the button all refer to it.
 */
#include "scenes/DemoScene.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "world/DemoDirector.h"

namespace dv {

namespace {

// Samples the ground's outline every 0.5 units, 20 units beyond both ends of the course: a length
// of 60 gives 201 points from -20 to 80. Two sine waves of unequal length keep the hills from
// repeating evenly, and heights stay within 1.8 of zero.
std::vector<Vec2> hills(float length) {
  std::vector<Vec2> pts;
  for (float x = -20; x <= length + 20; x += 0.5f)
    pts.push_back({x, 1.2f * std::sin(x * 0.25f) + 0.6f * std::sin(x * 0.61f + 1.3f)});
  return pts;
}

// The wheel is a free object at a world position, not a child of the buggy; only its joint holds
// it there.
GameObject* wheel(Scene& s, Vec2 at, float radius) {
  GameObject* w = s.createObject("wheel");
  w->transform().setPosition({at.x, at.y, 0});
  auto* rb = w->addComponent<Rigidbody2D>();
  // Mass comes from the collider's area times its density: a radius of 0.55 at 1.5 gives about
  // 1.43.
  rb->setUseAutoMass(true);
  rb->setContinuousCollision(true);
  auto* c = w->addComponent<CircleCollider2D>();
  c->setRadius(radius);
  c->setFriction(1.2f);
  c->setDensity(1.5f);
  auto* sr = w->addComponent<SpriteRenderer>();
  // Drawn slightly larger than the collider, 1.155 across against 1.1, so that no gap shows
  // between tyre and ground.
  sr->sprite = Sprite::load("sprites/cars/car0/wheel.svg", Vec2{radius * 2.1f, radius * 2.1f});
  sr->sortingOrder = 2;
  return w;
}

void build(Scene& s) {
  const float length = 60;
  GameObject* camObj = s.createObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->addComponent<Camera>();
  cam->orthographicSize = 6;
  cam->backgroundColor = Color::rgba8(54, 92, 120);

  GameObject* ground = s.createObject("ground");
  // One list feeds both the collider and the drawn terrain, so the buggy drives on exactly the
  // line that is seen.
  auto surface = hills(length);
  ground->addComponent<EdgeCollider2D>()->setPoints(surface);
  auto* terrain = ground->addComponent<TerrainRenderer>();
  terrain->setSurface(surface);
  terrain->fillSprite = Sprite::load("sprites/world/ground_fill.svg");
  terrain->edgeSprite = Sprite::load("sprites/world/ground_edge.svg");

  GameObject* box = s.createObject("box");
  box->transform().setPosition({8, 4, 0});
  box->addComponent<Rigidbody2D>()->setMass(2);
  box->addComponent<BoxCollider2D>()->setSize({1.1f, 1.1f});
  box->addComponent<SpriteRenderer>()->sprite = Sprite::load("sprites/world/box.svg", Vec2{1.1f, 1.1f});

  GameObject* buggy = s.createObject("buggy");
  buggy->transform().setPosition({0, 3, 0});
  auto* body = buggy->addComponent<Rigidbody2D>();
  body->setMass(6);
  body->setInterpolate(true);
  // The box's underside is at -0.4 and the wheels reach down to -1.35, which leaves about 0.95 of
  // clearance before the springs give.
  buggy->addComponent<BoxCollider2D>()->setSize({3.6f, 0.8f});
  auto* bodySprite = buggy->addComponent<SpriteRenderer>();
  bodySprite->sprite = Sprite::load("sprites/cars/car0/body.svg", Vec2{4.2f, 1.8f});
  bodySprite->sortingOrder = 1;
  auto* trail = buggy->addComponent<TrailRenderer>();
  trail->time = 0.8f;
  trail->startWidth = 0.25f;
  trail->startColor = Color::rgba8(255, 210, 90, 200);
  trail->endColor = Color::rgba8(255, 120, 40, 0);

  GameObject* exhaust = s.createObject("exhaust", buggy);
  // Half the body picture's width of 4.2, so the smoke leaves at the rear edge.
  exhaust->transform().setLocalPosition({-2.1f, -0.2f, 0});
  auto* smoke = exhaust->addComponent<ParticleSystem>();
  smoke->rateOverTime = 25;
  smoke->startLifetime = {0.6f, 1.2f};
  smoke->startSpeed = {0.8f, 1.6f};
  smoke->startSize = {0.3f, 0.6f};
  smoke->sizeOverLifeEnd = 2.5f;
  smoke->startColor = Color::rgba8(200, 200, 200, 180);
  smoke->endColor = Color::rgba8(120, 120, 120, 0);
  smoke->shapeRotation = {0, 40, 0};
  smoke->sprite = Sprite::load("sprites/world/smoke_puff.svg");

  // The wheels start where their joints expect them: the buggy is at height 3 and the anchors at
  // -0.8, which makes 2.2. Moving the buggy means moving these as well, or the joints will pull
  // the wheels into place.
  GameObject* rear = wheel(s, {-1.3f, 2.2f}, 0.55f);
  GameObject* front = wheel(s, {1.35f, 2.2f}, 0.55f);
  auto joint = [&](GameObject* w, Vec2 anchor) {
    auto* j = buggy->addComponent<WheelJoint2D>();
    j->setConnectedBody(w->getComponent<Rigidbody2D>());
    j->setAnchor(anchor);
    j->setSuspension({0.6f, 4.0f, 90});
    j->setUseMotor(true);
    // Both joints get the same motor, so front and rear wheels drive together.
    j->setMotor({-900, 800});
    return j;
  };
  auto* director = s.createObject("director")->addComponent<DemoDirector>();
  director->rear = joint(rear, {-1.3f, -0.8f});
  director->front = joint(front, {1.35f, -0.8f});
  director->buggy = buggy;
  director->camera = cam;
  director->length = length;

  GameObject* sun = s.createObject("sun");
  sun->transform().setPosition({30, 9, 5});
  auto* sunSprite = sun->addComponent<SpriteRenderer>();
  sunSprite->sprite = Sprite::load("sprites/world/coin.svg", Vec2{2, 2});
  sunSprite->sortingLayer = "Background";

  // Interface: a title, the progress slider and a button that stops and starts the buggy.
  GameObject* canvasObj = s.createObject("canvas");
  canvasObj->addComponent<Canvas>();
  GameObject* title = s.createObject("title", canvasObj);
  auto* titleRect = title->addComponent<RectTransform>();
  // Equal anchors pin the title to the top centre. With the pivot at its top edge it covers 30 to
  // 120 below the screen's top, and the slider follows at 140.
  titleRect->anchorMin = titleRect->anchorMax = {0.5f, 1};
  titleRect->pivot = {0.5f, 1};
  titleRect->anchoredPosition = {0, -30};
  titleRect->sizeDelta = {900, 90};
  auto* text = title->addComponent<Text>();
  text->fontSize = 64;
  text->bold = true;
  text->alignment = TextAlign::MiddleCenter;
  text->setText("Demo");
  director->label = text;

  GameObject* sliderObj = s.createObject("progress", canvasObj);
  auto* sliderRect = sliderObj->addComponent<RectTransform>();
  sliderRect->anchorMin = sliderRect->anchorMax = {0.5f, 1};
  sliderRect->pivot = {0.5f, 1};
  sliderRect->anchoredPosition = {0, -140};
  sliderRect->sizeDelta = {800, 40};
  director->slider = Slider::build(*sliderObj, Sprite::load("sprites/ui/progress_bar_bg.svg"),
                                   Sprite::load("sprites/ui/progress_bar_fill.svg"));

  GameObject* buttonObj = s.createObject("toggle", canvasObj);
  auto* buttonRect = buttonObj->addComponent<RectTransform>();
  buttonRect->anchorMin = buttonRect->anchorMax = {1, 0};
  // The pivot is the corner the button is anchored to, so it keeps 40 units from the right and
  // bottom edges whatever its size.
  buttonRect->pivot = {1, 0};
  buttonRect->anchoredPosition = {-40, 40};
  buttonRect->sizeDelta = {420, 130};
  buttonObj->addComponent<Image>()->sprite = Sprite::load("sprites/ui/button_green.svg");
  auto* button = buttonObj->addComponent<Button>();
  button->onClick = [director] { director->toggle(); };
  GameObject* label = s.createObject("label", buttonObj);
  auto* labelRect = label->addComponent<RectTransform>();
  // Anchors spread over the whole parent make the label follow the button's size.
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  auto* labelText = label->addComponent<Text>();
  labelText->fontSize = 48;
  labelText->bold = true;
  labelText->alignment = TextAlign::MiddleCenter;
  labelText->setText("Stop / Go");
}

}  // namespace

void registerDemoScene(Engine& engine) {
  // Registering builds nothing; build() runs as the scene's single step when "demo" is loaded.
  engine.scenes().registerScene("demo", [](SceneBuild& b) { b.step("demo", build); });
}

}  // namespace dv
