#pragma once
// Layout helpers shared by the start screen, the garage and the map, on top of the interface
// building blocks of scenes/UiBuilders.h. Positions are given in
// pixels of the 1920x1080 reference canvas measured from an anchor of the parent (a corner,
// an edge's middle or the centre), x to the right and y downwards, the way the art is drawn;
// anchoring to the screen's edges keeps the layout whole at any window shape.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace dv {
class GameObject;
class Scene;
class Image;
class Text;
class Slider;
class Button;
class Sprite;
}  // namespace dv

namespace dv::fe {

enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

/// Colours of the game's interface set.
namespace colour {
inline constexpr Color outline{0.114f, 0.102f, 0.149f, 1};
inline constexpr Color teal{0.122f, 0.306f, 0.373f, 1};
inline constexpr Color orange{0.949f, 0.549f, 0.157f, 1};
inline constexpr Color green{0.478f, 0.788f, 0.263f, 1};
inline constexpr Color red{0.898f, 0.220f, 0.231f, 1};
inline constexpr Color gold{0.965f, 0.788f, 0.271f, 1};
inline constexpr Color white{1, 1, 1, 1};
}  // namespace colour

/// A root canvas drawn in this order among the canvases (higher on top).
GameObject* canvas(Scene& scene, const std::string& name, int sortingOrder);
/// An empty interface rectangle.
GameObject* node(GameObject* parent, const std::string& name, Anchor anchor, Vec2 offset, Vec2 size);
/// A rectangle filling its parent.
GameObject* fill(GameObject* parent, const std::string& name);
/// A picture from assets/sprites (e.g. "ui/panel.svg").
Image* image(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
             Vec2 size);
/// A full-screen picture drawn for the 1920x1080 reference screen, centred and scaled up to
/// cover its parent at any window shape.
Image* backdrop(GameObject* parent, const std::string& name, const std::string& sprite);
/// A window of the 1920x1080 reference screen onto wider art (a strip of pages): centred,
/// scaled up to cover its parent as a backdrop is, and cutting off whatever lies outside it,
/// so a wide screen shows one whole page and nothing of its neighbours.
GameObject* pageView(GameObject* parent, const std::string& name);
/// A flat tinted rectangle.
Image* tint(GameObject* parent, const std::string& name, Color c, Anchor anchor, Vec2 offset, Vec2 size);

enum class Align { Left, Centre, Right };
/// A line of text in DejaVu Sans, vertically centred in its rectangle, with a dark outline so
/// it reads over the art.
Text* text(GameObject* parent, const std::string& name, const std::string& value, Anchor anchor, Vec2 offset,
           Vec2 size, float fontSize, Color c = colour::white, Align align = Align::Centre, bool bold = true);

/// A button whose object is named after the operation it runs.
Button* button(GameObject* parent, const std::string& name, const std::string& sprite, Anchor anchor, Vec2 offset,
               Vec2 size, std::function<void()> onClick);
/// A wide button with a label.
Button* labelButton(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                    Anchor anchor, Vec2 offset, Vec2 size, float fontSize, std::function<void()> onClick);

/// The loading display of a screen: a dark full-screen layer with the loading bar and its
/// text, hidden until a load starts.
struct LoadingScreen {
  GameObject* root = nullptr;
  Slider* slider = nullptr;
  Text* progressText = nullptr;
};
LoadingScreen loadingScreen(GameObject* canvas);

/// Builds the persistent object tree of the store router, the advert dispatcher and the
/// toast canvas in a scene (the start screen makes one every time it loads; a second copy
/// removes itself when it starts).
GameObject* buildStoreServices(Scene& scene);
/// The persistent object tree of the store router, the advert dispatcher and the toast
/// canvas, made by the start screen (and by a front-end screen opened first, so a run that
/// starts in the garage still has them). Does nothing when a router is alive.
void ensureStoreServices(Scene& scene);

}  // namespace dv::fe
