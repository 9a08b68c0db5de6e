#pragma once
// Small synthesis kit for the game's sounds: oscillators, noise, filters, envelopes, a
// reverb, and helpers that make a sound loop without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

/// A sound being built: one or two channels of float samples.
struct Sound {
  std::vector<float> left, right;  // right is empty for a mono sound
  int channels() const { return right.empty() ? 1 : 2; }
  size_t frames() const { return left.size(); }
  double seconds() const { return static_cast<double>(frames()) / kRate; }
};

inline size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

/// Deterministic noise, so every build writes the same files.
class Noise {
 public:
  explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  /// Uniform in [-1, 1).
  float white() { return static_cast<float>(static_cast<double>(next() >> 11) / 4503599627370496.0 - 1.0); }
  /// Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0); }

 private:
  uint64_t s_;
};

/// One-pole low-pass; hp() gives the matching high-pass.
class OnePole {
 public:
  void setCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-kTau * hz / kRate)); }
  float lp(float x) { return y_ += a_ * (x - y_); }
  float hp(float x) { return x - lp(x); }

 private:
  float a_ = 1, y_ = 0;
};

/// Biquad (RBJ cookbook) low-pass, high-pass and band-pass.
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  void set(Kind kind, double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0, b1, b2;
    switch (kind) {
      case LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    double a0 = 1 + alpha;
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
  }
  float process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Band-limited-ish sawtooth by summing harmonics below the Nyquist limit.
inline double saw(double phase, double hz, int maxHarmonics = 40) {
  double s = 0;
  for (int k = 1; k <= maxHarmonics && k * hz < kRate * 0.45; ++k) s += std::sin(kTau * k * phase) / k;
  return s * (2 / kPi);
}

/// Attack then exponential decay (time constant `decay`).
inline double hitEnvelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// Attack, hold, release: rises over `attack`, stays until `length`, falls over `release`.
inline double noteEnvelope(double t, double attack, double length, double release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < length) return 1;
  return std::max(0.0, 1 - (t - length) / release);
}

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// Schroeder reverb: four combs and two all-passes per channel, run with the given mix.
class Reverb {
 public:
  explicit Reverb(double roomSeconds = 0.03, double feedback = 0.8, int spread = 0) {
    const double base[4] = {1.0, 1.13, 1.27, 1.41};
    for (int i = 0; i < 4; ++i) combs_[i].resize(static_cast<size_t>(roomSeconds * base[i] * kRate) + spread * (i + 1));
    ap_[0].resize(static_cast<size_t>(0.005 * kRate) + spread);
    ap_[1].resize(static_cast<size_t>(0.0017 * kRate) + spread);
    fb_ = static_cast<float>(feedback);
  }
  float process(float x) {
    float s = 0;
    for (int i = 0; i < 4; ++i) {
      auto& b = combs_[i];
      float y = b[ci_[i]];
      damp_[i] += 0.35f * (y - damp_[i]);
      b[ci_[i]] = x + damp_[i] * fb_;
      ci_[i] = (ci_[i] + 1) % b.size();
      s += y;
    }
    s *= 0.25f;
    for (int i = 0; i < 2; ++i) {
      auto& b = ap_[i];
      float d = b[ai_[i]];
      float y = -0.5f * s + d;
      b[ai_[i]] = s + 0.5f * y;
      ai_[i] = (ai_[i] + 1) % b.size();
      s = y;
    }
    return s;
  }

 private:
  std::vector<float> combs_[4], ap_[2];
  size_t ci_[4] = {}, ai_[2] = {};
  float damp_[4] = {};
  float fb_;
};

/// Reverb applied around a loop: the buffer is run through twice and the second pass kept, so
/// the tail of the end rings on into the start and the loop has no seam.
inline void loopReverb(std::vector<float>& x, double mix, double room, double feedback, int spread) {
  Reverb r(room, feedback, spread);
  for (float v : x) r.process(v);
  for (float& v : x) v += static_cast<float>(mix) * r.process(v);
}

/// A one-shot reverb; the tail is cut at the buffer's end, which callers leave room for.
inline void reverb(std::vector<float>& x, double mix, double room, double feedback, int spread = 0) {
  Reverb r(room, feedback, spread);
  for (float& v : x) v += static_cast<float>(mix) * r.process(v);
}

/// Turns a buffer of `length + fade` samples into a seamless loop of `length`: the extra
/// samples past the end are cross-faded (equal power) into the start.
inline void crossfadeLoop(std::vector<float>& x, size_t length) {
  size_t fade = x.size() - length;
  for (size_t i = 0; i < fade; ++i) {
    double t = (static_cast<double>(i) + 0.5) / fade;
    x[i] = static_cast<float>(x[i] * std::sin(t * kPi / 2) + x[length + i] * std::cos(t * kPi / 2));
  }
  x.resize(length);
}

/// Adds `v` at a position that wraps around the loop length (notes that ring past the end).
inline void addWrapped(std::vector<float>& x, size_t i, float v) { x[i % x.size()] += v; }

/// Scales to the given peak.
inline void normalize(Sound& s, float peak = 0.89f) {
  float m = 1e-9f;
  for (float v : s.left) m = std::max(m, std::abs(v));
  for (float v : s.right) m = std::max(m, std::abs(v));
  float g = peak / m;
  for (float& v : s.left) v *= g;
  for (float& v : s.right) v *= g;
}

/// Short fades at both ends of a one-shot sound so it starts and stops without a click.
inline void fadeEdges(std::vector<float>& x, double in, double out) {
  size_t a = std::min(x.size(), samplesFor(in)), b = std::min(x.size(), samplesFor(out));
  for (size_t i = 0; i < a; ++i) x[i] *= static_cast<float>(i) / a;
  for (size_t i = 0; i < b; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / b;
}

}  // namespace soundgen
