/*
 * Turns the car JSON files into templates that make a playable car or its ghost. Registration
 * reads each car file and its layout into one CarSpec, which that car's two builders share, so a
 * faulty file shows up there and not when a level makes its car. buildCar() puts together the
 * physics bodies, pictures, particles and sounds and hands the pieces to a CarController.
 * buildGhost() takes only pictures from the same spec. Positions from the layout are used as local
 * positions under the car's root.
 */
#include "scenes/CarTemplates.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "run/GhostCar.h"
#include "platform/render/TrailRenderer.h"
#include "run/MoveTrail.h"
#include "run/CarController.h"
#include "run/GunController.h"
#include "scenes/Economy.h"
#include "scenes/GameScenes.h"
#include "scenes/JsonFields.h"
#include "scenes/LevelBuild.h"
#include "run/RunKeys.h"

namespace dv {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A picture's file name, relative to the car's sprites folder, with the size it is drawn at.
struct Placed {
  std::string file;
  Vec2 size;
};

// Everything read for one car, as plain values with no scene objects, so that one spec can build
// many cars. The layout's points are in the car's own space.
struct CarSpec {
  std::string id;
  std::string sprites;  // folder of the car's pictures, relative to the assets folder
  float speed = 1500, torque = 1.25f;
  int coinReward = 10;
  float bodyMass = 1.5f, bodyInertia = 0.7f, angularDamping = 0.3f;
  float wheelMass = 0.2f, wheelFriction = 1.2f, wheelBounce = 0;
  JointSuspension2D back, front;
  Color tint;
  // Layout.
  Placed body, wheel, turbo, flame, sword;
  // Guns and muzzles go in pairs: entry i of both makes the gun that ends up in the controller's
  // weapons[i].
  Placed guns[4];
  Vec2 muzzles[4];
  // The collider's radius. The drawn size is wheel.size, a separate value, so a change to one
  // needs a look at the other.
  float wheelRadius = 0.5f;
  Vec2 backWheel, frontWheel, turboAt, flameAt, swordAt, gunAt, exhaust;
  std::vector<Vec2> collider;
  std::string wheels[3];
};

using Fields = JsonFields<game::AssetError>;

// The field argument is the path used in messages, and it grows on the way down: "sprites.guns[2]"
// becomes "sprites.guns[2].size" for the size pair.
Placed placed(const Fields& in, const json& j, const std::string& field) {
  Placed p;
  p.file = in.text(j, "file", field, "must be a file name");
  p.size = in.pair(in.need(j, "size", field), field + ".size");
  return p;
}

JointSuspension2D suspension(const Fields& in, const json& j, const std::string& where) {
  JointSuspension2D s;
  s.frequency = in.number(j, "frequency", where, 0.5f, 30);
  s.dampingRatio = in.number(j, "dampingRatio", where, 0, 2);
  // Fixed for both wheels of every car; the file sets only frequency and damping ratio.
  s.angle = 90;
  return s;
}

// Reads two files in a fixed order: the driving values first, because their "sprites" folder says
// where layout.json lies. Each file has its own reader, in for the car and lin for the layout, and
// a field must go through the one that matches its file.
CarSpec readCar(const std::string& id, const std::string& file) {
  CarSpec c;
  c.id = id;
  const Fields in(file);
  json j = Fields::readFile(file);
  c.sprites = in.text(j, "sprites", "", "must be a folder name");
  c.speed = in.number(j, "speed", "", 100, 5000);
  c.torque = in.number(j, "torque", "", 0, 1000);
  c.coinReward = static_cast<int>(in.number(j, "coinreward", "", 0, 100000));
  const json& b = in.need(j, "body");
  c.bodyMass = in.number(b, "mass", "body", 0.05f, 100);
  c.bodyInertia = in.number(b, "inertia", "body", 0.001f, 100);
  c.angularDamping = in.number(b, "angularDamping", "body", 0, 10);
  const json& w = in.need(j, "wheels");
  c.wheelMass = in.number(w, "mass", "wheels", 0.01f, 50);
  c.wheelFriction = in.number(w, "friction", "wheels", 0, 5);
  c.wheelBounce = in.number(w, "bounciness", "wheels", 0, 1);
  const json& s = in.need(j, "suspension");
  c.back = suspension(in, in.need(s, "back", "suspension"), "suspension.back");
  c.front = suspension(in, in.need(s, "front", "suspension"), "suspension.front");
  // The tint is the one optional field: when it is absent or not a string, the car gets the
  // default colour.
  c.tint = j.contains("tint") && j["tint"].is_string() ? Color::hex(j["tint"].get<std::string>().c_str()) : Color{};

  std::string lf = resources::assetPath(c.sprites + "/layout.json");
  const Fields lin(lf);
  json l = Fields::readFile(lf);
  c.body = placed(lin, lin.need(l, "body"), "body");
  c.wheel = placed(lin, lin.need(l, "wheel"), "wheel");
  c.wheelRadius = lin.number(l, "wheelRadius", "", 0.1f, 3);
  c.backWheel = lin.pair(lin.need(l, "backWheel"), "backWheel");
  c.frontWheel = lin.pair(lin.need(l, "frontWheel"), "frontWheel");
  c.turboAt = lin.pair(lin.need(l, "turbo"), "turbo");
  c.flameAt = lin.pair(lin.need(l, "flame"), "flame");
  c.swordAt = lin.pair(lin.need(l, "sword"), "sword");
  c.gunAt = lin.pair(lin.need(l, "gun"), "gun");
  c.exhaust = lin.pair(lin.need(l, "exhaust"), "exhaust");
  const json& poly = lin.need(l, "bodyCollider");
  // Three points are the fewest that enclose an area, which the hull's polygon needs.
  if (!poly.is_array() || poly.size() < 3) lin.bad("bodyCollider", "must be a list of at least 3 points");
  for (size_t i = 0; i < poly.size(); ++i) c.collider.push_back(lin.pair(poly[i], fmt::format("bodyCollider[{}]", i)));
  const json& wheels = lin.need(l, "wheels");
  if (!wheels.is_array() || wheels.size() != 3) lin.bad("wheels", "must name the three upgrade wheels");
  for (int i = 0; i < 3; ++i) c.wheels[i] = wheels[static_cast<size_t>(i)].get<std::string>();
  const json& sp = lin.need(l, "sprites");
  c.turbo = placed(lin, lin.need(sp, "turbo", "sprites"), "sprites.turbo");
  c.flame = placed(lin, lin.need(sp, "flame", "sprites"), "sprites.flame");
  c.sword = placed(lin, lin.need(sp, "sword", "sprites"), "sprites.sword");
  const json& guns = lin.need(sp, "guns", "sprites");
  const json& muzzles = lin.need(l, "muzzles");
  // Both lists are checked before the loop below indexes them with 0 to 3.
  if (!guns.is_array() || guns.size() != 4) lin.bad("sprites.guns", "must list four guns");
  if (!muzzles.is_array() || muzzles.size() != 4) lin.bad("muzzles", "must list four muzzles");
  for (size_t i = 0; i < 4; ++i) {
    c.guns[i] = placed(lin, guns[i], fmt::format("sprites.guns[{}]", i));
    c.muzzles[i] = lin.pair(muzzles[i], fmt::format("muzzles[{}]", i));
  }
  return c;
}

// Joins folder and file, so "sprites/cars/car0" and "body.svg" give "sprites/cars/car0/body.svg",
// loaded at the layout's size.
std::shared_ptr<Sprite> pic(const CarSpec& c, const Placed& p) { return Sprite::load(c.sprites + "/" + p.file, p.size); }

// Makes a part that moves with its parent. The layer is set on this object alone, so each caller
// names it, also for parts of parts such as a gun's fire point.
GameObject* child(Scene& s, GameObject* parent, const char* name, Vec2 at, int layer) {
  GameObject* o = s.createObject(name, parent);
  o->transform().setLocalPosition({at.x, at.y, 0});
  o->layer = layer;
  return o;
}

// Orders used on the car, back to front: smoke 0, turbo, flame, sword and guns 1, body 2, wheels
// 3, dust 4. Only the body is given the car's tint.
SpriteRenderer* drawn(GameObject* o, std::shared_ptr<Sprite> sprite, int order, Color tint = {}) {
  auto* r = o->addComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  r->color = tint;
  return r;
}

// The sounds of every car, by file name in the generated sounds folder.
namespace carSound {
constexpr const char* kGunshot = "gunshot";
constexpr const char* kEngineStart = "engine_start";
constexpr const char* kEngineLoop = "engine_loop";
constexpr const char* kLevelBackground = "level_background";
constexpr const char* kBoostLoop = "boost_loop";
constexpr const char* kCoin = "coin";
// The list preloadCarSounds() walks. A new car sound must be added here too, or it is first loaded
// while the car is being built.
constexpr const char* kAll[] = {kGunshot, kEngineStart, kEngineLoop, kLevelBackground, kBoostLoop, kCoin};
}  // namespace carSound

std::shared_ptr<AudioClip> sound(const char* name) {
  return AudioClip::load(resources::generatedPath(std::string("sounds/") + name + ".wav"));
}

// Builds the live car from the root outwards. The root carries the rigid body, the hull, the
// controller, the wheel joints and the engine, music and coin sources; the other parts are
// children. Each part the controller has to reach is stored in one of its fields as soon as it is
// made.
GameObject* buildCar(Scene& s, const CarSpec& c) {
  GameObject* root = s.createObject(c.id);
  root->tag = tags::kPlayer;
  root->layer = layers::kCar;

  auto* rb = root->addComponent<Rigidbody2D>();
  rb->setMass(c.bodyMass);
  rb->setInertia(c.bodyInertia);
  rb->setAngularDamping(c.angularDamping);
  // Interpolation smooths the drawn motion between physics steps; continuous collision keeps a
  // fast car from passing through thin ground within one step.
  rb->setInterpolate(true);
  rb->setContinuousCollision(true);
  auto* hull = root->addComponent<PolygonCollider2D>();
  hull->setPoints(c.collider);
  hull->setFriction(0.5f);
  hull->setDensity(1);
  drawn(root, pic(c, c.body), 2, c.tint);

  auto* car = root->addComponent<CarController>();
  car->speed = c.speed;
  car->torque = c.torque;
  car->coinReward = c.coinReward;
  // Read when a car is made, unlike the spec's values, which date from registration.
  car->upgrades = game::economy().upgrades;
  // Props count as ground too, so a car standing on one is not treated as airborne by this mask.
  car->groundLayers = layerBit(layers::kGround) | layerBit(layers::kProps);

  // Wheels: own bodies below the car, each held by a wheel joint on the car.
  auto wheel = [&](const char* name, Vec2 at, const JointSuspension2D& susp, SpriteRenderer*& image) {
    // The image parameter is a reference to the controller's pointer, so the renderer made here
    // lands directly in backWheelImage or frontWheelImage.
    GameObject* w = child(s, root, name, at, layers::kCar);
    w->tag = tags::kCollidable;
    auto* wrb = w->addComponent<Rigidbody2D>();
    wrb->setMass(c.wheelMass);
    wrb->setContinuousCollision(true);
    wrb->setInterpolate(true);
    wrb->setAngularDamping(0.05f);
    auto* col = w->addComponent<CircleCollider2D>();
    col->setRadius(c.wheelRadius);
    col->setFriction(c.wheelFriction);
    col->setBounciness(c.wheelBounce);
    image = drawn(w, pic(c, c.wheel), 3);
    // The joint sits on the car and connects to the wheel's body, so the root ends up with two
    // joints. Its anchor is the same point as the wheel's local position, which starts the wheel
    // exactly on its mount.
    auto* j = root->addComponent<WheelJoint2D>();
    j->setConnectedBody(wrb);
    j->setAnchor(at);
    j->setSuspension(susp);
    return std::pair{w, j};
  };
  auto [backObj, backJoint] = wheel("backwheel", c.backWheel, c.back, car->backWheelImage);
  auto [frontObj, frontJoint] = wheel("frontwheel", c.frontWheel, c.front, car->frontWheelImage);
  (void)frontObj;
  car->backWheel = backJoint;
  car->frontWheel = frontJoint;
  car->backWheelObject = backObj;
  // All three upgrade pictures take the stock wheel's size, so changing the picture does not make
  // the wheel look larger or smaller than its unchanged collider.
  car->wheel1 = Sprite::load(c.sprites + "/" + c.wheels[0], c.wheel.size);
  car->wheel2 = Sprite::load(c.sprites + "/" + c.wheels[1], c.wheel.size);
  car->wheel3 = Sprite::load(c.sprites + "/" + c.wheels[2], c.wheel.size);

  // Turbo unit, boost flame, sword.
  GameObject* turbo = child(s, root, "turbo", c.turboAt, layers::kCar);
  drawn(turbo, pic(c, c.turbo), 1);
  // Turbo, flame and sword start switched off; the controller holds them so that they can be
  // switched on later.
  turbo->setActive(false);
  car->turbo = turbo;
  GameObject* flame = child(s, root, "boostflame", c.flameAt, layers::kCar);
  drawn(flame, pic(c, c.flame), 1);
  flame->setActive(false);
  car->muzzleFlash = flame;
  GameObject* sword = child(s, root, tags::kSword, c.swordAt, layers::kSword);
  sword->tag = tags::kSword;
  drawn(sword, pic(c, c.sword), 1);
  auto* srb = sword->addComponent<Rigidbody2D>();
  // Kinematic, so forces and collisions do not push the sword about.
  srb->setBodyType(RigidbodyType2D::Kinematic);
  srb->setMass(0.3f);
  // The box is smaller than the picture: a sword drawn 2 by 1 gets a box of 1.8 by 0.7.
  sword->addComponent<BoxCollider2D>()->setSize({c.sword.size.x * 0.9f, c.sword.size.y * 0.7f});
  sword->setActive(false);
  car->sword = sword;

  // Four guns, all off; the loadout switches one on.
  auto shot = sound(carSound::kGunshot);
  for (int i = 0; i < 4; ++i) {
    GameObject* gun = child(s, root, fmt::format("gun{}", i).c_str(), c.gunAt, layers::kCar);
    drawn(gun, pic(c, c.guns[i]), 1);
    auto* wc = gun->addComponent<GunController>();
    // Ground and props are in the mask beside enemies, so a shot can also end on a hill or a
    // crate.
    wc->whatToHit = layerBit(layers::kGround) | layerBit(layers::kEnemy) | layerBit(layers::kProps);
    wc->shoot = shot;
    wc->shootSource = gun->addComponent<AudioSource>();
    wc->shootingRange = 20;
    GameObject* fp = child(s, gun, "firepoint", c.muzzles[i], layers::kCar);
    // Over the range of 20, three degrees lower the end of the line by about 1.05 units.
    fp->transform().setLocalRotation(-3);  // a little down, onto zombies on the road ahead
    wc->firePoint = fp;
    // Hangs on the fire point and so shares its tilt. The offset of 0.45 is half the picture's
    // width of 0.9, which puts the rear edge of a centred picture at the muzzle.
    GameObject* fl = child(s, fp, "flash", {0.45f, 0}, layers::kCar);
    auto* fr = drawn(fl, Sprite::load("sprites/world/muzzle_flash.svg", Vec2{0.9f, 0.6f}), 4);
    fr->sortingLayer = "Effects";
    wc->flash = fl;
    gun->setActive(false);
    car->weapons[static_cast<size_t>(i)] = gun;
  }

  // Exhaust smoke and wheel dust.
  GameObject* ex = child(s, root, "exhaust", c.exhaust, layers::kCar);
  auto* smoke = ex->addComponent<ParticleSystem>();
  smoke->maxParticles = 60;
  smoke->startLifetime = {0.8f, 1.4f};
  smoke->startSpeed = {0.6f, 1.2f};
  smoke->startSize = {0.35f, 0.6f};
  smoke->sizeOverLifeEnd = 2.6f;
  smoke->startColor = Color::rgba8(215, 215, 215, 170);
  smoke->endColor = Color::rgba8(130, 130, 130, 0);
  smoke->shapeRotation = {0, -60, 0};
  smoke->spreadAngle = 30;
  smoke->sprite = Sprite::load("sprites/world/smoke_puff.svg");
  smoke->sortingOrder = 0;
  car->smoke = smoke;
  // Just above the back wheel's lowest point: for a wheel at y -0.5 with radius 0.5 the dust
  // starts at -0.95, and the tyre ends at -1.
  GameObject* du = child(s, root, "dust", {c.backWheel.x, c.backWheel.y - c.wheelRadius * 0.9f}, layers::kCar);
  auto* dust = du->addComponent<ParticleSystem>();
  dust->maxParticles = 120;
  // No steady stream: the dust stays off until something raises the rate or emits particles
  // directly.
  dust->rateOverTime = 0;
  dust->startLifetime = {0.5f, 0.9f};
  dust->startSpeed = {2, 4};
  dust->startSize = {0.3f, 0.7f};
  dust->sizeOverLifeEnd = 2.0f;
  dust->gravityModifier = 0.4f;
  dust->startColor = Color::rgba8(176, 140, 98, 200);
  dust->endColor = Color::rgba8(150, 120, 90, 0);
  dust->spreadAngle = 35;
  dust->shapeRotation = {0, -50, 0};
  dust->sprite = Sprite::load("sprites/world/dust_puff.svg");
  dust->sortingOrder = 4;
  car->dust = dust;

  // Sounds.
  auto source = [&] { return root->addComponent<AudioSource>(); };
  // Each sound gets its own source, so that engine, music, boost and coins can overlap without
  // cutting one another off.
  car->startEngine = source();
  car->startClip = sound(carSound::kEngineStart);
  car->engine = source();
  car->engineClip = sound(carSound::kEngineLoop);
  car->backgroundSource = source();
  car->backgroundClip = sound(carSound::kLevelBackground);
  car->boostSound = source();
  car->boostClip = sound(carSound::kBoostLoop);
  car->coinSource = source();
  car->coinClip = sound(carSound::kCoin);
  return root;
}

// The car's look alone, pale and see-through, for the ghost of a recorded run: no body in the
// physics world, no sound. Drawn under the live car.
GameObject* buildGhost(Scene& s, const CarSpec& c) {
  // Used in place of the car's own tint, so every ghost has the same pale look; the last value,
  // 0.45, is its opacity.
  constexpr Color kGhostTint{0.8f, 0.92f, 1.0f, 0.45f};
  GameObject* root = s.createObject(std::string(templates::kGhostPrefix) + c.id);
  auto* ghost = root->addComponent<GhostCar>();
  // The body picture is a child here, whereas the live car has it on the root. No part is given a
  // position; GhostCar receives the pointers to all three.
  ghost->body = s.createObject("ghostbody", root);
  drawn(ghost->body, pic(c, c.body), 1, kGhostTint);
  ghost->backWheel = s.createObject("ghostbackwheel", root);
  drawn(ghost->backWheel, pic(c, c.wheel), 1, kGhostTint);
  ghost->frontWheel = s.createObject("ghostfrontwheel", root);
  drawn(ghost->frontWheel, pic(c, c.wheel), 1, kGhostTint);
  return root;
}

}  // namespace

std::vector<std::string> registerCarTemplates() {
  std::vector<std::string> ids;
  fs::path dir = resources::assetPath("cars");
  std::error_code ec;
  // With the error code overload a failed query counts as "not a directory", so it ends in the
  // same AssetError as a missing folder.
  if (!fs::is_directory(dir, ec)) throw game::AssetError(fmt::format("{}: the car folder is missing", dir.string()));
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") ids.push_back(e.path().stem().string());
  // car0, car1, ..., car10 in number order.
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    // Shorter names first, then by letters: "car2" comes before "car10", which plain text order
    // would reverse. This holds as long as the ids share one prefix.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  for (const auto& id : ids) {
    // Both builders keep the spec alive through the shared pointer after this function returns. A
    // file that fails stops the loop here, with the earlier cars already registered.
    auto spec = std::make_shared<CarSpec>(readCar(id, (dir / (id + ".json")).string()));
    resources::registerTemplate(templates::kCarPrefix + id, [spec](Scene& s) { return buildCar(s, *spec); });
    resources::registerTemplate(templates::kGhostPrefix + id, [spec](Scene& s) { return buildGhost(s, *spec); });
  }
  return ids;
}

void preloadCarSounds() {
  for (const char* name : carSound::kAll) sound(name);
}

void registerBulletTemplate() {
  // Only the builder is stored now; the picture is loaded when it runs. The tracer gets no
  // collider or body here.
  resources::registerTemplate(templates::kBullet, [](Scene& s) {
    GameObject* b = s.createObject("bullet");
    auto* r = b->addComponent<SpriteRenderer>();
    r->sprite = Sprite::load("sprites/world/tracer.svg", Vec2{1.28f, 0.12f});
    r->sortingLayer = "Effects";
    auto* trail = b->addComponent<TrailRenderer>();
    trail->time = 0.06f;
    trail->startWidth = 0.08f;
    trail->startColor = Color::rgba8(255, 230, 140, 200);
    trail->endColor = Color::rgba8(255, 160, 60, 0);
    trail->sortingLayer = "Effects";
    b->addComponent<MoveTrail>();
    return b;
  });
}

}  // namespace dv
