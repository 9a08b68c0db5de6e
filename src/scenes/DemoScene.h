#pragma once
// "demo": the platform at work in one screen — hilly ground, a box, a two-wheeled body on
// wheel joints driving over the hills, a sprite, particles, a trail, a text, a slider and a
// button. Handy to check a machine's window, renderer and sound before the game itself.
namespace dv {
class Engine;
void registerDemoScene(Engine& engine);
}  // namespace dv
