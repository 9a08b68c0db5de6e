#pragma once
// The buttons out of the game: the start screen's links, rating panel, rating prompt and
// other-game button, and the garage's follow offer.
namespace dv {
class GameObject;
class Scene;
}  // namespace dv

namespace dv::game {

void buildStartSocial(Scene& scene, GameObject* canvas);
void buildFollowOffer(Scene& scene, GameObject* canvas);

}  // namespace dv::game
