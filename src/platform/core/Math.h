#pragma once
// Small vector, colour and number helpers shared by every part of the game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dv {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  Vec2 normalized() const { float l = length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
  /// Turned counter-clockwise by degrees; points turned by the same angle are turned by
  /// Turn once.
  Vec2 rotated(float degrees) const;
};

/// A turn by an angle, its cosine and sine worked out once: turning several points by it
/// gives, to the bit, what Vec2::rotated gives each.
struct Turn {
  float c = 1, s = 0;
  /// No turn.
  Turn() = default;
  explicit Turn(float degrees) {
    float r = degrees * kDeg2Rad;
    // Unturned (most objects): cos 0 is 1 and sin of a zero is that zero, without calling them.
    c = r == 0 ? 1.0f : std::cos(r);
    s = r == 0 ? r : std::sin(r);
  }
  Vec2 operator()(Vec2 v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
  /// The turn back: to the bit Turn(-degrees), the cosine being even and the sine odd.
  Turn inverse() const {
    Turn back;
    back.c = c;
    back.s = -s;
    return back;
  }
};

inline Vec2 Vec2::rotated(float degrees) const { return Turn(degrees)(*this); }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// Parses "#rrggbb" or "#rrggbbaa"; returns white for anything else.
  static Color hex(const char* text);
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner in world units
  bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 d = target - current;
  float dist = d.length();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d * (maxDelta / dist);
}
/// Rounds to the nearest whole number, halves to the even neighbour (58.5 -> 58, 59.5 -> 60).
inline long long roundHalfEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

/// a + b, held at the largest or smallest int instead of wrapping (a sum of ints that would
/// pass either end is undefined behaviour in C++ and a negative balance on screen).
constexpr int saturatingAdd(int a, long long b) {
  long long sum = static_cast<long long>(a) + std::clamp<long long>(b, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max());
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace dv
