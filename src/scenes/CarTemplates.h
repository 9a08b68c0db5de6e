#pragma once
// The car templates "cars/car0", "cars/car1", ...: built from assets/cars/carN.json (the
// driving values) and the car's drawing layout (sprites/cars/carN/layout.json).
#include <string>
#include <vector>

namespace dv {

/// Registers one template per assets/cars/*.json; returns the car ids in order. Throws
/// dv::game::AssetError when a car file or its layout cannot be used.
std::vector<std::string> registerCarTemplates();

/// Loads the sounds every car plays (kept by the clip cache), so that a level's load can
/// have them read before its car is made. Safe on any thread.
void preloadCarSounds();

/// The tracer template "world/bullet" that the guns' pool clones.
void registerBulletTemplate();

}  // namespace dv
