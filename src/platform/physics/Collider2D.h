#pragma once
// A collision shape. It joins the Rigidbody2D on its object or on the nearest ancestor (a
// compound body), placed by its pose relative to that body including scale; without any body
// it gets a static body of its own. Its layer is its object's layer, checked every step. It
// keeps the shapes it made, so that a body made again (a pooled object switched on) gets
// them back without working them out anew.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <span>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Unshared.h"

class b2Body;
class b2Fixture;

namespace dv {

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D&) = default;
  ~Collider2D() override;

  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  /// A trigger reports overlaps (onTriggerEnter2D / onTriggerExit2D) and pushes nothing.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);
  float density() const { return density_; }
  void setDensity(float d);

  Rigidbody2D* attachedRigidbody() const { return rigidbody_->get(); }
  /// The object contacts name for this collider: its body's object, or its own without one.
  GameObject& reportedObject() const;
  /// World-space box around the shape; empty at the object's position while not simulated.
  Rect bounds() const;
  /// Colliders passing the filter that overlap this one (colliders of its own body are left
  /// out); fills results up to their size and returns how many it found. Allocates nothing.
  int overlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const;
  bool overlapPoint(Vec2 worldPoint) const;
  /// Applies a new layer of the object to the collision filter at once.
  void refreshFilter();
  /// Rebuilds the shapes from the current settings and pose relative to the body.
  void rebuild();
  /// The layer the collision filter currently uses.
  int filterLayer() const { return *layer_; }
  /// A collider's fixtures carry its filter layer in their Box2D filter too, so the world's
  /// contact filter finds it in the fixture Box2D hands it, without a trip to the collider.
  static b2Filter layerFilter(int layer);
  /// The layer a fixture's filter carries; false for a fixture no collider made.
  /// (Inline: the world's contact filter asks it twice for every pair Box2D considers.)
  static bool fixtureLayer(const b2Fixture& f, int& layer) {
    int16 group = f.GetFilterData().groupIndex;
    if (group == 0) return false;
    layer = group - 1;
    return true;
  }
  const std::vector<b2Fixture*>& fixtures() const { return *fixtures_; }
  /// Has shapes on a body that takes part in the world.
  bool simulatedNow() const;
  /// Makes its shapes on its body if it is on and has none (its body was just made again).
  void attachShapes() { createFixtures(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Bookkeeping for the world and the bodies.
  void fixtureDestroyed(b2Fixture* f);
  /// The step's start: a new layer goes to the filter, a moved compound part is placed again.
  void prepareStep();
  /// Whether prepareStep has anything to look at: a layer that differs from the filter's, or
  /// a part of a compound body. Most colliders of a level have neither, every step.
  bool needsStepCheck(int objectLayer) const { return objectLayer != *layer_ || *compoundPart_; }
  void worldGone();
  detail::BodyLink* ownLink() { return ownLink_->body ? &*ownLink_ : nullptr; }

 protected:
  /// Turns points of the collider's local space into Box2D shapes on the body.
  class ShapeBuilder {
   public:
    ShapeBuilder(Collider2D& c, b2Body* body, Vec2 bodyPos, float bodyAngleDeg);
    /// A point of the collider's local space (offset not included) in body space.
    Vec2 toBody(Vec2 local) const;
    float scale() const { return scale_; }
    void polygon(std::span<const Vec2> localPoints, float radius = -1);
    void circle(Vec2 localCenter, float radius);
    void edges(std::span<const Vec2> localPoints);

   private:
    void addConvex(std::span<const Vec2> bodyPoints, float radius);
    void add(const b2Shape& shape);
    Collider2D& c_;
    b2Body* body_;
    Vec2 bodyPos_;
    float bodyAngle_;
    float scale_;
  };
  virtual void buildShapes(ShapeBuilder& b) const = 0;

 private:
  using KeptShape = std::variant<b2CircleShape, b2EdgeShape, b2PolygonShape>;
  void createFixtures();
  void destroyFixtures();
  /// Removes the shapes for good and lets the world forget this collider.
  void leaveWorld();
  void addFixture(b2Body* body, const b2Shape& shape);
  unsigned shapeSignature() const;

  Vec2 offset_;
  bool trigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;

  detail::Unshared<std::vector<b2Fixture*>> fixtures_;
  detail::Unshared<Ref<Rigidbody2D>> rigidbody_;
  detail::Unshared<detail::BodyLink> ownLink_;
  detail::Unshared<PhysicsWorld*> world_;
  detail::Unshared<int> layer_;
  detail::Unshared<unsigned> shapeSig_;
  detail::Unshared<bool> compoundPart_;  // on an object below the body it is part of
  detail::Unshared<bool> suspended_;  // switched off with its object, out of the world's step list
  // The shapes last made, in body space, and what they were made for.
  detail::Unshared<std::vector<KeptShape>> keptShapes_;
  detail::Unshared<bool> shapesKept_;
  detail::Unshared<const Rigidbody2D*> keptFor_;
  detail::Unshared<Vec3> keptScale_;
};

}  // namespace dv
