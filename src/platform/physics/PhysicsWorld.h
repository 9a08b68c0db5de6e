#pragma once
// The Box2D world of one scene. Components reach it through scene.extension<PhysicsWorld>();
// the PhysicsSystem steps it once per fixed step: game-side moves of body objects are pushed
// into Box2D first, then the world steps, body poses are written back to the objects (parents
// before children) and the contact callbacks go out.
#include <box2d/box2d.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/physics/ContactLayout.h"
#include "platform/physics/PhysicsTypes.h"

namespace dv {

class Collider2D;
class Joint2D;

namespace detail {
/// A Box2D body and the scene object whose transform it drives or follows.
struct BodyLink {
  b2Body* body = nullptr;
  GameObject* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for the static body of a collider without one
  Vec2 pose;                          // object's world pose when last synced
  float angle = 0;                    // degrees
  unsigned signature = 0;             // transform versions up the parent chain at that time
  int depth = 0;
  bool off = false;  // its body left Box2D's world with its object and comes back with it
  b2Vec2 prevPosition{0, 0};  // pose before the last step, for interpolated drawing
  float prevAngle = 0;        // radians
};

/// Sum of the transform versions from an object up to the root (or up to, not including, stop).
unsigned chainSignature(const GameObject* o, const GameObject* stop = nullptr);
}  // namespace detail

class PhysicsWorld : public SceneExtension {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  Scene& scene() const { return scene_; }
  b2World& b2() { return *world_; }
  const b2World& b2() const { return *world_; }
  /// A static body at the origin for joints that hold a body to the world.
  b2Body* groundBody() { return ground_; }

  Vec2 gravity() const;
  void setGravity(Vec2 g);

  void step(float dt);
  /// Puts each interpolating body's object between its previous and current pose (alpha 0..1)
  /// until endInterpolatedRender restores the simulated poses.
  void beginInterpolatedRender(float alpha);
  void endInterpolatedRender();

  /// First non-trigger collider on a layer of the mask along the ray.
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
  /// raycast() from each origin, all with the same direction and distance, into hits (one
  /// for each origin): a single walk of the broad phase over the box around every ray, then
  /// each ray tries only the shapes found there on a layer of the mask, in the order Box2D's
  /// own walk meets them. Each hit is the one raycast() finds, a tie included.
  void raycastMany(std::span<const Vec2> origins, Vec2 direction, float distance, uint32_t layerMask,
                   std::span<RaycastHit2D> hits) const;
  int overlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, std::span<Collider2D*> results) const;
  /// Colliders whose shapes overlap the given one, none of them on the body `skip`.
  int overlapShape(const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                   std::span<Collider2D*> results, int count, const b2Body* skip) const;

  int bodyCount() const { return world_->GetBodyCount(); }
  /// Makes sure Box2D's block allocator holds free room for at least as many contacts as
  /// the world has bodies (its pools included, switched off or not), so that a crowd piling up in a frame does
  /// not make it take a new chunk from the heap. Called as fixtures are made, which are
  /// heap work anyway; the room only grows. Where contacts live in memory changes nothing
  /// Box2D computes.
  void keepRoomForContacts();
  /// Contacts the block allocator was last given room for.
  int contactRoom() const { return contactRoom_; }
  int stepCount() const { return steps_; }
  /// Steps between two layouts of the contacts in fresh memory (see ContactLayout).
  static constexpr int kStepsBetweenContactLayouts = 10;
  /// Contacts laid out again so far (a contact counts at each layout).
  long contactsLaidOut() const { return contactsLaidOut_; }

  // Bookkeeping for the physics components.
  void addLink(detail::BodyLink* link);
  /// Adds the link of a body made again (a pooled object handed out) among the links of its
  /// depth, so the list stays parents first without a sort.
  void insertLink(detail::BodyLink* link);
  void removeLink(detail::BodyLink* link);
  /// A link whose body is taken out of Box2D's world while its object is off (and made
  /// again when it is back) still counts among the bodies the world keeps room for.
  void linkOff(detail::BodyLink* link);
  void linkBack(detail::BodyLink* link);
  void recordPose(detail::BodyLink& link);
  /// Moves the body to its object's pose if the object was moved since the last sync.
  void pullPose(detail::BodyLink& link);
  void addCollider(Collider2D* c) { colliders_.push_back(c); }
  void removeCollider(Collider2D* c);
  /// A collider switched off with its object leaves the list every step walks and comes back
  /// when it is switched on (a pooled ragdoll waiting in its pool costs the steps nothing).
  void suspendCollider(Collider2D* c);
  void resumeCollider(Collider2D* c);
  void addRigidbody(Rigidbody2D* rb) { rigidbodies_.push_back(rb); }
  void removeRigidbody(Rigidbody2D* rb);
  void addJoint(Joint2D* j) { joints_.push_back(j); }
  void removeJoint(Joint2D* j);
  /// A joint whose body or connected body is not in the world (switched off) is made when
  /// that body is made again.
  void waitForBody(Joint2D* j);
  void stopWaiting(Joint2D* j);
  void bodyMade(Rigidbody2D* rb);
  /// Room for a body's walk over its colliders, kept between bodies.
  std::vector<Collider2D*>& colliderScratch() { return colliderScratch_; }

 private:
  class Callbacks;
  struct PendingContact {
    enum Kind { Collision, TriggerEnter, TriggerExit } kind;
    Ref<Collider2D> a, b;
    Vec2 relativeVelocity;  // b's velocity minus a's at the point
    Vec2 point;
  };
  // A shape a ray may hit, with its box in the broad phase.
  struct RayCandidate {
    b2Fixture* fixture;
    int32 child;
    b2AABB box;
  };
  struct SavedPose {
    GameObject* object;
    Vec3 localPosition;
    float localRotation;
  };
  void prepareStep();
  void sortLinks();
  void writePoses();
  void followParent(detail::BodyLink& link);
  void dispatchContacts();
  void deliverCollision(Collider2D& self, Collider2D& other, Vec2 relativeVelocity, Vec2 point);
  void deliverTrigger(Collider2D& self, Collider2D& other, bool enter);

  Scene& scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  b2Body* ground_ = nullptr;
  std::vector<detail::BodyLink*> links_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> idleColliders_;  // suspended
  std::vector<Rigidbody2D*> rigidbodies_;
  std::vector<Joint2D*> joints_;
  std::vector<Joint2D*> waitingJoints_;
  std::vector<Collider2D*> colliderScratch_;
  std::vector<PendingContact> pending_;
  std::vector<SavedPose> saved_;
  mutable std::vector<RayCandidate> rayCandidates_;
  // Rays cast together: the box around them in strips from left to right, and for each strip
  // the candidates reaching into it (their indices from stripStart_[k] on).
  static constexpr int kRayStrips = 64;
  mutable int stripStart_[kRayStrips + 1] = {};
  mutable std::vector<int> rayStrips_;
  unsigned matrixVersion_ = 0;
  int contactRoom_ = 0;
  ContactLayout contactLayout_;
  long contactsLaidOut_ = 0;
  int bodiesOff_ = 0;
  unsigned hierarchyVersion_ = 0;
  bool linksDirty_ = true;
  bool dispatching_ = false;
  bool interpolating_ = false;
  int steps_ = 0;
};

}  // namespace dv
