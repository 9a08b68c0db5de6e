#pragma once
// What the world shows later, made while the level loads: the rasters and particle steps of
// an object tree that is switched off now (a pooled ragdoll, a gun's muzzle flash), at the
// main camera's scale, so its first appearance draws nothing new.
namespace dv {

class GameObject;

/// Does nothing without a frame to draw into or a main camera (a headless test).
void prepareToDraw(GameObject& tree);

}  // namespace dv
