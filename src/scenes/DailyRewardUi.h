#pragma once
// The daily reward's calendar object with its panel, made by the garage, and the garage's
// calendar button that opens the panel.
namespace dv {
class GameObject;
class Scene;
}  // namespace dv

namespace dv::game {

/// Makes the calendar and its panel in `scene` unless a calendar is alive already, and puts
/// the calendar button on `garageCanvas`.
void buildDailyRewards(Scene& scene, GameObject* garageCanvas);

}  // namespace dv::game
