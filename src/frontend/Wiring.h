#pragma once
// The check a front-end component makes in start() of the references its scene must have
// wired: each missing one is logged by name, and the component switches itself off rather
// than running half wired.
#include <initializer_list>
#include <utility>

namespace dv {

class Component;

/// A reference a component needs: its member name and its value (for an array of
/// references, its first element).
using Wire = std::pair<const char*, const void*>;

/// True when every reference is set. Otherwise logs one error naming `owner` and each
/// missing reference, disables `component` and returns false.
bool checkWiring(Component& component, const char* owner, std::initializer_list<Wire> wires);

}  // namespace dv
