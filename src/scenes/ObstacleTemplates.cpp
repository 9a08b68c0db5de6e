#include "scenes/ObstacleTemplates.h"

#include <cmath>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/LevelBuild.h"
#include "scenes/LevelThingKinds.h"
#include "world/Explosion.h"
#include "world/Barrel.h"
#include "world/BombParticles.h"
#include "world/Box.h"
#include "world/Coin.h"
#include "world/CoinSpin.h"
#include "world/DebrisRoot.h"
#include "world/RemoveAfter.h"
#include "world/RestartTrigger.h"
#include "world/WorldKeys.h"

namespace dv::obstacles {
namespace {

// What the debris plays as a barrel bursts or a box breaks, by file name in the generated
// sounds folder.
constexpr const char* kBarrelBurst = "explosion";
constexpr const char* kBoxBreak = "shatter";

// The file name keeps its extension and is relative to sprites/world/.
std::shared_ptr<Sprite> worldSprite(const std::string& file) { return Sprite::load("sprites/world/" + file); }

// Adds a child that only shows a picture; colliders and bodies are left to the caller. Order ranks
// pictures within a sorting layer: debris uses 2 and coins 3, so coins draw over debris.
GameObject* sprite(Scene& s, GameObject* parent, const std::string& name, const std::string& file, int order = 0) {
  GameObject* o = s.createObject(name, parent);
  auto* r = o->addComponent<SpriteRenderer>();
  r->sprite = worldSprite(file);
  r->sortingOrder = order;
  return o;
}

/// A flung piece: its own body, a box collider the size of its picture and a random kick.
GameObject* piece(Scene& s, GameObject* root, const std::string& file, Vec2 at, float angle, Vec2 kickX, Vec2 kickY,
                  Vec2 spin) {
  GameObject* o = sprite(s, root, file, file, 2);
  o->layer = layers::kProps;
  // Position and angle are relative to the debris root, so the pieces keep their arrangement
  // wherever the root is placed.
  o->transform().setLocalPosition({at.x, at.y, 0});
  o->transform().setLocalRotation(angle);
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->setMass(0.15f);
  rb->setAngularDamping(0.3f);
  auto* col = o->addComponent<BoxCollider2D>();
  Vec2 size = o->getComponent<SpriteRenderer>()->sprite->size();
  // The box is a little smaller than the picture, and neither side goes below 0.1, so a thin
  // splinter still has a usable collider: a height of 0.1 would give 0.08 and is raised to 0.1.
  col->setSize({std::max(0.1f, size.x * 0.85f), std::max(0.1f, size.y * 0.8f)});
  col->setFriction(0.6f);
  auto* e = o->addComponent<Explosion>();
  // Each kick is a range, lowest value first: {-5, -1.5} pushes left only, {-2, 2} either way.
  e->strengthX = kickX;
  e->strengthY = kickY;
  e->strengthTorque = spin;
  return o;
}

// The whole barrel: one solid body, half as heavy again as a box, that holds the key of the pieces
// replacing it.
GameObject* makeBarrel(Scene& s) {
  GameObject* root = s.createObject("barrel");
  root->tag = tags::kBarrel;
  root->layer = layers::kProps;
  auto* r = root->addComponent<SpriteRenderer>();
  r->sprite = worldSprite("barrel.svg");
  root->addComponent<Rigidbody2D>()->setMass(1.5f);
  auto* col = root->addComponent<BoxCollider2D>();
  col->setSize({0.8f, 1.12f});
  col->setEdgeRadius(0.02f);
  col->setFriction(0.7f);
  auto* b = root->addComponent<Barrel>();
  b->debrisPath = kBarrelParts;
  return root;
}

// Built like the barrel, but its debris has no fire and no blast, so a broken box sets off nothing
// around it.
GameObject* makeBox(Scene& s) {
  GameObject* root = s.createObject("box");
  root->tag = tags::kBox;
  root->layer = layers::kProps;
  auto* r = root->addComponent<SpriteRenderer>();
  r->sprite = worldSprite("box.svg");
  root->addComponent<Rigidbody2D>()->setMass(1.0f);
  auto* col = root->addComponent<BoxCollider2D>();
  col->setSize({1.04f, 1.04f});
  col->setFriction(0.7f);
  auto* b = root->addComponent<Box>();
  b->debrisPath = kBoxParts;
  return root;
}

/// The fire ball of a barrel: looping puffs that rise and fade to smoke.
GameObject* fireBall(Scene& s, GameObject* root) {
  GameObject* o = s.createObject("explosion", root);
  o->transform().setLocalPosition({0, 0.3f, 0});
  auto* ps = o->addComponent<ParticleSystem>();
  ps->sortingLayer = "Effects";
  ps->sprite = worldSprite("explosion_puff.svg");
  ps->maxParticles = 120;
  ps->duration = 1;
  ps->loop = true;
  // The system doesn't start by itself; BombParticles is handed it below.
  ps->playOnAwake = false;
  ps->startLifetime = {0.5f, 1.0f};
  ps->startSpeed = {1.5f, 4.5f};
  ps->startSize = {1.2f, 2.4f};
  ps->startColor = Color::rgba8(255, 214, 120, 255);
  ps->endColor = Color::rgba8(60, 50, 50, 0);
  ps->sizeOverLifeStart = 0.6f;
  ps->sizeOverLifeEnd = 1.6f;
  ps->gravityModifier = -0.15f;
  ps->spreadAngle = 360;
  ps->shapeRadius = 0.5f;
  // With lifetimes of at most 1 second, about 45 streamed puffs plus a burst of 25 are alive at
  // once, roughly 70, which stays under the cap of 120.
  ps->rateOverTime = 45;
  ps->bursts = {{0, 25}};
  auto* bomb = o->addComponent<BombParticles>();
  bomb->ps = ps;
  return o;
}

// A single burst of 40 with no stream after it. The last spark fades by 0.9 seconds, so removal at
// 1.5 cuts none short.
GameObject* sparks(Scene& s, GameObject* root) {
  GameObject* o = s.createObject("sparks", root);
  o->transform().setLocalPosition({0, 0.4f, 0});
  auto* ps = o->addComponent<ParticleSystem>();
  ps->sortingLayer = "Effects";
  ps->sortingOrder = 1;
  ps->sprite = nullptr;  // soft dots: streaks would need to turn with their flight
  ps->maxParticles = 60;
  ps->duration = 0.3f;
  ps->loop = false;
  ps->startLifetime = {0.4f, 0.9f};
  ps->startSpeed = {6, 12};
  ps->startSize = {0.12f, 0.24f};
  ps->startColor = Color::rgba8(255, 240, 180, 255);
  ps->endColor = Color::rgba8(255, 120, 40, 0);
  ps->gravityModifier = 0.6f;
  ps->spreadAngle = 200;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 40}};
  o->addComponent<RemoveAfter>()->seconds = 1.5f;
  return o;
}

GameObject* makeBarrelParts(Scene& s) {
  GameObject* root = s.createObject("barrel_parts");
  root->addComponent<AudioSource>();
  root->addComponent<DebrisRoot>()->sound = kBarrelBurst;
  piece(s, root, "barrel_piece1.svg", {-0.2f, 0.35f}, 10, {-5, -1.5f}, {3, 6}, {-3, 3});
  piece(s, root, "barrel_piece2.svg", {0.2f, 0}, -20, {1.5f, 5}, {3, 6}, {-3, 3});
  piece(s, root, "barrel_piece3.svg", {0, -0.35f}, 35, {-2, 2}, {4, 7}, {-3, 3});
  piece(s, root, "barrel_piece1.svg", {0.15f, 0.4f}, 170, {0.5f, 4}, {4, 8}, {-3, 3});
  fireBall(s, root);
  sparks(s, root);
  // The blast: a short-lived trigger that kills the zombies it touches.
  GameObject* blast = s.createObject("blast", root);
  blast->tag = tags::kExplosion;
  auto* c = blast->addComponent<CircleCollider2D>();
  c->setRadius(2.5f);
  c->setTrigger(true);
  blast->addComponent<RemoveAfter>()->seconds = 0.3f;
  return root;
}

GameObject* makeBoxParts(Scene& s) {
  GameObject* root = s.createObject("box_parts");
  root->addComponent<AudioSource>();
  root->addComponent<DebrisRoot>()->sound = kBoxBreak;
  piece(s, root, "box_piece1.svg", {0, 0.4f}, 0, {-1.5f, 1.5f}, {1, 3}, {-1, 1});
  piece(s, root, "box_piece2.svg", {-0.2f, 0.1f}, 80, {-2.5f, -0.5f}, {1, 2.5f}, {-1, 1});
  piece(s, root, "box_piece3.svg", {0.3f, -0.1f}, -70, {0.5f, 2.5f}, {1, 2.5f}, {-1, 1});
  piece(s, root, "box_piece4.svg", {0, -0.4f}, 5, {-1, 1}, {0.5f, 2}, {-1, 1});
  return root;
}

// The picture is a child, so narrowing it for the spin leaves the root's pickup circle at its full
// radius. place finds that child by the name "coin_sprite", so the two must match.
GameObject* makeCoin(Scene& s) {
  GameObject* root = s.createObject("coin");
  root->tag = tags::kCoin;
  root->layer = layers::kPickup;
  auto* c = root->addComponent<CircleCollider2D>();
  c->setRadius(0.35f);
  c->setTrigger(true);
  root->addComponent<Coin>();
  GameObject* pic = sprite(s, root, "coin_sprite", "coin.svg", 3);
  pic->addComponent<CoinSpin>();
  // The spin narrows the picture every frame: drawn from size steps made at load.
  pic->getComponent<SpriteRenderer>()->changingSize = true;
  return root;
}

// Only the car's wheels carry tags::kCollidable (the car template tags them; the body itself
// is tags::kPlayer): a car that drops into a pit restarts the level, while zombies, barrels, boxes and
// debris that fall in just lie there.
GameObject* makeRestart(Scene& s) {
  GameObject* root = s.createObject("restart_trigger");
  root->layer = layers::kPickup;
  auto* c = root->addComponent<BoxCollider2D>();
  // The size used when place is given none.
  c->setSize({4, 2});
  c->setTrigger(true);
  root->addComponent<RestartTrigger>();
  return root;
}

}  // namespace

// Debris templates are registered beside the whole objects because Barrel and Box refer to them by
// key.
void registerTemplates() {
  resources::registerTemplate(kBarrel, makeBarrel);
  resources::registerTemplate(kBarrelParts, makeBarrelParts);
  resources::registerTemplate(kBox, makeBox);
  resources::registerTemplate(kBoxParts, makeBoxParts);
  resources::registerTemplate(kCoin, makeCoin);
  resources::registerTemplate(kRestart, makeRestart);
}

void preloadSounds() {
  for (const char* name : {kBarrelBurst, kBoxBreak}) AudioClip::sound(name);
}

// Returns null for an unknown kind and also when the template can't be instantiated. The size
// matters only for restart triggers.
GameObject* place(Scene& scene, const std::string& kind, Vec2 position, Vec2 size) {
  const LevelThingKind* k = findLevelThingKind(kind);
  if (!k) return nullptr;
  // The lift raises the centre above the given point: y 2 with a lift of 0.5 puts the object at
  // 2.5.
  GameObject* o = resources::instantiate(k->templateName, {position.x, position.y + k->lift, 0}, 0, &scene);
  if (!o) return nullptr;
  // A string_view makes the tests below compare text rather than pointer addresses.
  const std::string_view made = k->templateName;
  // The phase grows by 0.35 per unit of x: coins at 10 and 11 get 3.5 and 3.85. Height plays no
  // part, so coins stacked at one x turn together.
  if (made == kCoin) {
    // Neighbouring coins turn out of step, so a row of them ripples.
    if (auto* spin = o->findChild("coin_sprite") ? o->findChild("coin_sprite")->getComponent<CoinSpin>() : nullptr)
      spin->phase = position.x * 0.35f;
  } else if (made == kRestart) {
    // Both sides must be positive; {3, 0} or the default {} keeps the template's 4 by 2.
    if (size.x > 0 && size.y > 0) o->getComponent<BoxCollider2D>()->setSize(size);
  }
  return o;
}

}  // namespace dv::obstacles
