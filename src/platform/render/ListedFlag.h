#pragma once
// Whether a component sits in one of the draw registries. A clone starts unlisted: it
// joins the registry itself when it is switched on.
namespace dv {

struct ListedFlag {
  bool on = false;
  ListedFlag() = default;
  ListedFlag(const ListedFlag&) {}
  ListedFlag& operator=(const ListedFlag&) { return *this; }
};

}  // namespace dv
