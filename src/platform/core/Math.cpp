/*
 * Turns "#RRGGBB" or "#RRGGBBAA" text into a Color, and gives a default Color for null or
 * malformed text.
 */
#include "platform/core/Math.h"

#include <cstring>

namespace dv {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::hex(const char* text) {
  if (!text || text[0] != '#') return {};
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return {};
  // Alpha starts at 255, so six digits give an opaque colour.
  uint8_t v[4] = {255, 255, 255, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return {};
    // "8f" gives 8 * 16 + 15 = 143.
    v[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return rgba8(v[0], v[1], v[2], v[3]);
}

}  // namespace dv
