#pragma once
// The rule that barrels and boxes share: which hits break them, and what breaking does.
#include <string>

namespace dv {

class GameObject;
struct Collision2D;

/// Game seconds an obstacle stands before any hard contact may break it.
inline constexpr float kObstacleArmDelay = 5;

/// A contact breaks the obstacle when it is faster than explodevelocity and either comes from
/// the car ("player") or its sword ("soward"), or the obstacle is armed.
bool shouldShatter(const Collision2D& collision, float explodevelocity, bool armed);
/// Clones the debris template at the obstacle's pose and destroys the obstacle.
void shatterInto(GameObject& obstacle, const std::string& debrisTemplate);

}  // namespace dv
