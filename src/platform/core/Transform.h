#pragma once
// Position, rotation (degrees about the screen axis, counter-clockwise positive) and scale
// of a scene object, relative to its parent. World values compose through the parents.
#include "platform/core/Math.h"

namespace dv {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  // Local values.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; touch(); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

  // World values.
  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotation() const;
  void setRotation(float degrees);
  /// Where a pose write left an object: the world x and y and rotation that position() and
  /// rotation() read after it, to the bit (below a parent, the write rounds through its pose).
  struct WorldPose {
    Vec2 xy;
    float degrees = 0;
  };
  /// Sets the world x and y (the world z stays) and the world rotation in one go, reading the
  /// parent's pose once: what setPosition and setRotation do one after the other.
  WorldPose setWorldPose(Vec2 xy, float degrees);
  /// The world scale as the product of the local scales up the chain (x, y and z apart).
  Vec3 lossyScale() const;
  /// The turn by the world rotation, its cosine and sine worked out once until it changes.
  const Turn& worldTurn() const;

  /// Maps a point from this object's local space to world space and back.
  Vec2 transformPoint(Vec2 local) const;
  Vec2 inverseTransformPoint(Vec2 world) const;
  /// World direction of the local +x axis and +y axis (unit length).
  Vec2 right() const;
  Vec2 up() const;
  /// Moves by a displacement in local axes (rotation only, not scale), like a self-space translate.
  void translateLocal(Vec3 delta);

  /// Counts changes of this transform; a change of a parent is not counted here.
  unsigned version() const { return version_; }

 private:
  friend class GameObject;  // a new parent changes the world values
  void touch() {
    ++version_;
    if (!worldStale_) markWorldStale();
  }
  /// This object's world values and those of everything below it are to be worked out again.
  void markWorldStale();
  /// Works the world values out from the parent's, as position(), rotation() and
  /// lossyScale() compose them.
  void refreshWorld() const;
  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
  // The world values, kept until this object or one above it changes: an object drawn,
  // tested and written in one frame works its pose out once, not once for each read and
  // once more for each child.
  mutable Vec3 worldPosition_{};
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
  mutable Turn worldTurn_;
  mutable bool worldStale_ = true;
  mutable bool turnStale_ = true;
};

}  // namespace dv
