#pragma once
// Pieces every front-end screen shares: the scene loader that shows the load's progress on
// the calling screen's loading display, and the music check that keeps one menu music
// object alive across the start screen, the garage and the map.
#include <string>

#include "platform/core/Routine.h"

namespace dv {

class GameObject;
class Slider;
class Text;

/// The whole percent shown for a display value p in 0..1 (halves go to the even number).
int loadingPercent(double p);
/// "Loading " + percent + " %".
std::string loadingText(double p);

/// Loads `scene` asynchronously in place of the current one, showing `loadingscreen` and
/// moving `slider` and `progresstext` every frame until the new scene takes over. A load
/// progress of 0.9 shows as complete.
Routine loadasync(std::string scene, GameObject* loadingscreen, Slider* slider, Text* progresstext);

/// Makes the menu music object (template "audio") unless one tagged "audio" is alive.
void chechaudioobject();

}  // namespace dv
