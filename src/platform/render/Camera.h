#pragma once
// An orthographic camera looking along +z from its object's position. The view is
// 2 x orthographicSize world units high and aspect() times that wide, centred on the
// object's x and y. Cameras in this game do not roll: the object's rotation is not used.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ListedFlag.h"

namespace dv {

class Camera : public Component {
 public:
  DV_CLONEABLE(Camera)

  float orthographicSize = 5;
  Color backgroundColor = Color::rgba8(49, 77, 121);

  /// The enabled camera tagged "MainCamera", else the first enabled one, in the live scenes.
  static Camera* main();

  /// Screen width / height in pixels.
  float aspect() const;
  /// The world rectangle the camera sees.
  Rect viewRect() const;
  /// World point to screen pixels counted from the bottom-left corner; z is the distance
  /// in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// Screen pixels from the bottom-left (pixel (width, height) is the top-right corner) to
  /// a world point; z is taken as the distance in front of the camera.
  Vec3 screenToWorldPoint(Vec3 pixel) const;

  /// Pixels of the output per world unit.
  float pixelsPerUnit() const;
  /// World point to the output's pixel coordinates (origin top-left, y down).
  Vec2 worldToPixel(Vec2 world) const;

  void onEnable() override;
  void onDisable() override;
  ~Camera() override;

 private:
  ListedFlag listed_;
};

}  // namespace dv
