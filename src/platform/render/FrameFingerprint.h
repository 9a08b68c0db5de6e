#pragma once
// A 64-bit digest of what a frame would show: every renderer and interface object adds the
// state its drawing reads (positions, sizes, colours, pictures, texts). Two frames with the
// same digest draw the same picture, so a window can keep the one it shows.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/Math.h"

namespace dv {

class FrameFingerprint {
 public:
  void addBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 0x100000001b3ull;  // FNV-1a
    }
  }
  void add(float v) { addBytes(&v, sizeof v); }
  void add(double v) { addBytes(&v, sizeof v); }
  void add(int v) { addBytes(&v, sizeof v); }
  void add(uint64_t v) { addBytes(&v, sizeof v); }
  void add(bool v) { add(v ? 1 : 0); }
  void add(const void* p) { addBytes(&p, sizeof p); }
  void add(std::string_view s) {
    add(static_cast<uint64_t>(s.size()));
    addBytes(s.data(), s.size());
  }
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void add(const Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(const Rect& r) {
    add(r.x);
    add(r.y);
    add(r.w);
    add(r.h);
  }

  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace dv
