#include "scenes/ZombieTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/JsonFields.h"
#include "scenes/LevelBuild.h"
#include "world/ZombieController.h"
#include "world/RagdollController.h"
#include "world/WorldKeys.h"

namespace dv::zombies {

static_assert(kLooseLimbLayer == RagdollController::kLooseLimbLayer);

const std::array<Kind, 3>& kinds() {
  // A shambling walker, a slow heavy brute worth more, and a light quick runner.
  static const std::array<Kind, 3> k{{
      {pools::kZombies[0], "groan1", 2.0f, 4, 3.0f, 6.0f, 0.5f},
      {pools::kZombies[1], "groan2", 1.2f, 6, 5.0f, 10.0f, 0.62f},
      {pools::kZombies[2], "groan3", 3.0f, 5, 2.0f, 4.0f, 0.45f},
  }};
  return k;
}

std::string zombiePath(const Kind& k) { return std::string("zombies/") + k.tag; }
std::string ragdollPath(const Kind& k) { return zombiePath(k) + "/ragdoll"; }
std::string partsPath(const Kind& k) { return zombiePath(k) + "/parts"; }

namespace {

constexpr int kSortingBase = 10;
constexpr float kGroanVolume = 0.5f;
constexpr float kHitVolume = 0.8f;
// What a ragdoll plays when it lands a hit, by file name in the generated sounds folder.
constexpr const char* kRagdollHit = "ragdoll_hit";

struct Part {
  std::string sprite;  // relative to the assets folder
  Vec2 size;
  Vec2 center;  // relative to the zombie's centre
  float angle = 0;
};

/// A piece of the ragdoll: which picture, what holds it and how far it may swing.
struct Piece {
  const char* name;      // also its name in the layout's drawOrder
  const char* part;      // layout entry
  bool back;             // from backParts
  const char* parent;    // piece it hangs from
  const char* joint;     // joint point in the layout
  float massShare;
  JointAngleLimits2D limits;  // angle of the parent relative to the piece
};

// Limits are measured from the standing pose. The zombie faces left: a knee folds the shin
// back (counter-clockwise), an elbow folds the forearm up (clockwise), a hip swings the thigh
// forward (clockwise).
constexpr Piece kPieces[] = {
    {"torso", "torso", false, nullptr, nullptr, 0.35f, {}},
    {"head", "head", false, "torso", "neck", 0.10f, {-35, 35}},
    {"frontupperarm", "upperarm", false, "torso", "shoulder", 0.05f, {-120, 120}},
    {"frontlowerarm", "lowerarm", false, "frontupperarm", "elbow", 0.04f, {-10, 140}},
    {"backupperarm", "upperarm", true, "torso", "shoulder", 0.05f, {-120, 120}},
    {"backlowerarm", "lowerarm", true, "backupperarm", "elbowBack", 0.04f, {-10, 140}},
    {"frontupperleg", "upperleg", false, "torso", "hip", 0.10f, {-40, 100}},
    {"frontlowerleg", "lowerleg", false, "frontupperleg", "knee", 0.085f, {-130, 5}},
    {"backupperleg", "upperleg", true, "torso", "hip", 0.10f, {-40, 100}},
    {"backlowerleg", "lowerleg", true, "backupperleg", "kneeBack", 0.085f, {-130, 5}},
};

struct Layout {
  std::string full;
  Vec2 fullSize;
  std::map<std::string, Part> parts, backParts;
  std::map<std::string, Vec2> joints;
  std::map<std::string, int> drawOrder;
};

using Fields = JsonFields<game::AssetError>;
using nlohmann::json;

/// A picture size: a pair of positive numbers.
Vec2 readSize(const Fields& in, const json& v, const std::string& field) {
  Vec2 size = in.pair(v, field);
  if (size.x <= 0 || size.y <= 0) in.bad(field, "must be positive");
  return size;
}

Part readPart(const Fields& in, const json& j, const std::string& folder, const std::string& field) {
  if (!j.is_object()) in.bad(field, "must be an object");
  Part p;
  p.sprite = folder + in.text(j, "file", field, "must be a file name");
  p.size = readSize(in, j.value("size", json()), field + ".size");
  p.center = in.pair(j.value("center", json()), field + ".center");
  const json& angle = j.value("angle", json());
  if (!angle.is_number()) in.bad(field + ".angle", "must be a number");
  p.angle = angle.get<float>();
  return p;
}

Layout readLayout(const Kind& kind) {
  const std::string folder = std::string("sprites/zombies/") + kind.tag + "/";
  const std::string file = folder + "layout.json";
  const Fields in(file);
  json j = Fields::readFile(resources::assetPath(file), file);
  if (!j.is_object()) in.bad("(top)", "must be an object");

  Layout l;
  const json& full = j.value("full", json());
  if (!full.is_object() || !full.contains("file") || !full["file"].is_string()) in.bad("full.file", "must be a file name");
  l.full = folder + full["file"].get<std::string>();
  l.fullSize = readSize(in, full.value("size", json()), "full.size");
  for (const char* group : {"parts", "backParts"}) {
    auto& into = std::string(group) == "parts" ? l.parts : l.backParts;
    const json& g = j.value(group, json());
    if (!g.is_object()) in.bad(group, "must be an object");
    for (auto& [name, value] : g.items()) into[name] = readPart(in, value, folder, std::string(group) + "." + name);
  }
  const json& joints = j.value("joints", json());
  if (!joints.is_object()) in.bad("joints", "must be an object");
  for (auto& [name, value] : joints.items()) l.joints[name] = in.pair(value, "joints." + name);
  const json& order = j.value("drawOrder", json::array());
  if (!order.is_array()) in.bad("drawOrder", "must be a list of names");
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].is_string()) l.drawOrder[order[i].get<std::string>()] = static_cast<int>(i);

  // Every piece of the ragdoll must find its picture and its joint.
  for (const Piece& p : kPieces) {
    const auto& group = p.back ? l.backParts : l.parts;
    if (!group.count(p.part)) in.bad(std::string(p.back ? "backParts." : "parts.") + p.part, "is missing");
    if (p.joint && !l.joints.count(p.joint)) in.bad(std::string("joints.") + p.joint, "is missing");
  }
  return l;
}

SpriteRenderer* addPicture(GameObject* o, const std::string& path, Vec2 size, int order) {
  auto* r = o->addComponent<SpriteRenderer>();
  r->sprite = Sprite::load(path, size);
  r->sortingOrder = kSortingBase + order;
  return r;
}

/// A box a little inside the picture, with rounded corners so limbs roll over the ground's
/// edges instead of catching on them.
void addBox(GameObject* o, Vec2 size, float friction) {
  auto* box = o->addComponent<BoxCollider2D>();
  constexpr float radius = 0.04f;
  box->setSize({std::max(size.x * 0.8f - 2 * radius, 0.02f), std::max(size.y * 0.9f - 2 * radius, 0.02f)});
  box->setEdgeRadius(radius);
  box->setFriction(friction);
}

GameObject* buildZombie(Scene& scene, const Kind& kind, const Layout& l) {
  GameObject* root = scene.createObject(kind.tag);
  root->tag = tags::kEnemy;
  root->layer = kZombieLayer;
  auto* rb = root->addComponent<Rigidbody2D>();
  rb->setMass(kind.bodyMass);
  rb->setFreezeRotation(true);
  auto* box = root->addComponent<BoxCollider2D>();
  constexpr float radius = 0.05f;
  box->setSize({l.fullSize.x * kind.bodyWidth - 2 * radius, l.fullSize.y * 0.97f - 2 * radius});
  box->setEdgeRadius(radius);
  box->setFriction(0.6f);
  addPicture(root, l.full, l.fullSize, 0);
  auto* audio = root->addComponent<AudioSource>();
  auto* zombie = root->addComponent<ZombieController>();
  zombie->moveSpeed = kind.moveSpeed;
  zombie->killReward = kind.killReward;
  zombie->hitReward = 5;
  zombie->rb = rb;
  zombie->audioSource = audio;
  zombie->clip = AudioClip::sound(kind.groan);
  audio->volume = kGroanVolume;
  zombie->ragdollTemplate = ragdollPath(kind);
  zombie->bodyPartsTemplate = partsPath(kind);
  return root;
}

/// The ragdoll's root sits at the zombie's centre and carries the torso's body; every other
/// piece is a child with a body of its own, pinned to its parent piece at the layout's joint.
/// Torn-apart ragdolls (`parts`) start with their pieces flying outwards.
GameObject* buildRagdoll(Scene& scene, const Kind& kind, const Layout& l, bool parts) {
  GameObject* root = scene.createObject(std::string(kind.tag) + (parts ? " parts" : " ragdoll"));
  root->layer = kRagdollLayer;
  auto* controller = root->addComponent<RagdollController>();
  auto* hit = root->addComponent<AudioSource>();
  hit->volume = kHitVolume;
  controller->hitSource = hit;
  controller->hitClip = AudioClip::sound(kRagdollHit);

  std::map<std::string, Rigidbody2D*> bodies;
  for (const Piece& p : kPieces) {
    const Part& art = (p.back ? l.backParts : l.parts).at(p.part);
    auto found = l.drawOrder.find(p.name);
    int order = found != l.drawOrder.end() ? found->second : 0;
    Rigidbody2D* rb = nullptr;
    GameObject* visual = nullptr;
    if (!p.parent) {
      // The torso: the root's own body, drawn by a child at the torso's pose.
      rb = root->addComponent<Rigidbody2D>();
      visual = scene.createObject(p.name, root);
      visual->layer = kRagdollLayer;
      controller->rb = rb;
    } else {
      visual = scene.createObject(p.name, root);
      visual->layer = kRagdollLayer;
      rb = visual->addComponent<Rigidbody2D>();
    }
    visual->transform().setLocalPosition({art.center.x, art.center.y, 0});
    visual->transform().setLocalRotation(art.angle);
    rb->setMass(kind.ragdollMass * p.massShare);
    rb->setAngularDamping(0.5f);
    addPicture(visual, art.sprite, art.size, order);
    if (p.parent) {
      addBox(visual, art.size, 0.7f);
    } else {
      // The torso's shape sits on the root, so that it moves to the loose-limb layer with it.
      auto* shape = root->addComponent<PolygonCollider2D>();
      Vec2 h{art.size.x * 0.4f, art.size.y * 0.45f};
      std::vector<Vec2> corners;
      for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        corners.push_back(art.center + c.rotated(art.angle));
      shape->setPoints(std::move(corners));
      shape->setFriction(0.7f);
    }
    bodies[p.name] = rb;
    if (parts) {
      Vec2 out = art.center.length() > 0 ? art.center.normalized() : Vec2{0, 1};
      rb->setVelocity(out * 5.0f + Vec2{0, 4});
      rb->setAngularVelocity(order % 2 ? 240.0f : -240.0f);
    }

    if (p.parent) {
      auto* joint = visual->addComponent<HingeJoint2D>();
      joint->setConnectedBody(bodies.at(p.parent));
      // The joint point in the piece's own space.
      Vec2 at = l.joints.at(p.joint);
      joint->setAnchor((at - art.center).rotated(-art.angle));
      joint->setUseLimits(true);
      joint->setLimits(p.limits);
      controller->joints.push_back(joint);
    }
  }
  return root;
}

void registerKind(const Kind& kind, std::shared_ptr<const Layout> layout) {
  resources::registerTemplate(zombiePath(kind), [&kind, layout](Scene& s) { return buildZombie(s, kind, *layout); });
  resources::registerTemplate(ragdollPath(kind),
                              [&kind, layout](Scene& s) { return buildRagdoll(s, kind, *layout, false); });
  resources::registerTemplate(partsPath(kind), [&kind, layout](Scene& s) { return buildRagdoll(s, kind, *layout, true); });
  PoolCatalog::add(kind.tag, zombiePath(kind), kPoolSize);
}

}  // namespace

void applyLayerCollisions(int groundLayer) {
  for (int layer = 0; layer < 32; ++layer) {
    // Loose limbs lie on the ground and nowhere else: the car drives through them, and limbs
    // do not pile on each other or spring apart where their pictures overlap at the joints.
    Physics2D::setLayerCollision(kLooseLimbLayer, layer, layer == groundLayer);
  }
  Physics2D::setLayerCollision(kZombieLayer, kZombieLayer, false);
  Physics2D::setLayerCollision(kZombieLayer, kRagdollLayer, false);
  // The pieces of a fresh ragdoll overlap where they join; they must not push each other.
  Physics2D::setLayerCollision(kRagdollLayer, kRagdollLayer, false);
  // A body the car has just thrown flies ahead of it: the car drives through it rather than
  // into it, or ten kilos of flailing limbs landing on the bonnet would tip the car over.
  Physics2D::setLayerCollision(kRagdollLayer, layers::kCar, false);
  Physics2D::setLayerCollision(kRagdollLayer, layers::kSword, false);
}

void registerZombieTemplates() {
  for (const Kind& kind : kinds()) registerKind(kind, std::make_shared<const Layout>(readLayout(kind)));
  LevelBuild::addStep("zombies", [](LevelBuild& b) {
    applyLayerCollisions(b.ground ? b.ground->layer : 0);
  });
}

void preloadSounds() {
  for (const Kind& k : kinds()) AudioClip::sound(k.groan);
  AudioClip::sound(kRagdollHit);
}

}  // namespace dv::zombies
