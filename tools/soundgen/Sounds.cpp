#include "Sounds.h"

#include <filesystem>
#include <utility>

#include "Wav.h"

namespace soundgen {

namespace {

using Buf = std::vector<float>;

Sound mono(Buf x) {
  Sound s;
  s.left = std::move(x);
  normalize(s);
  return s;
}

/// Runs a filter over a loop twice and keeps the second pass, so its state at the start is
/// the state the end leaves behind.
template <typename F>
void loopFilter(Buf& x, F&& f) {
  for (float v : x) f(v);
  for (float& v : x) v = f(v);
}

// ---- shared voices -------------------------------------------------------------------------

/// One exhaust pop of the engine: a damped low resonance, the body of every firing.
void enginePulse(Buf& x, size_t at, double amp, bool wrap) {
  size_t n = samplesFor(0.035);
  for (size_t j = 0; j < n; ++j) {
    double t = static_cast<double>(j) / kRate;
    double v = amp * (std::exp(-t / 0.006) * (0.8 * std::sin(kTau * 110 * t) + 0.4 * std::sin(kTau * 230 * t + 0.5)) +
                      0.6 * std::exp(-t / 0.014) * std::sin(kTau * 55 * t));
    if (wrap) addWrapped(x, at + j, static_cast<float>(v));
    else if (at + j < x.size()) x[at + j] += static_cast<float>(v);
  }
}

/// Band-passed noise whose centre and level follow functions of time; `extra` samples past
/// `length` are rendered so that the caller can cross-fade a loop.
template <typename Centre, typename Level>
Buf sweptNoise(uint64_t seed, size_t total, double q, Centre centre, Level level) {
  Noise n(seed);
  Biquad bp;
  Buf x(total);
  for (size_t i = 0; i < total; ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) bp.set(Biquad::BandPass, centre(t), q);
    x[i] = static_cast<float>(bp.process(n.white()) * level(t));
  }
  return x;
}

/// A stereo loop that notes are laid into; notes that ring past the end wrap to the start.
struct Track {
  Buf l, r;
  explicit Track(double seconds) : l(samplesFor(seconds)), r(samplesFor(seconds)) {}
  void add(double at, const Buf& note, double gain, double pan) {
    double a = (pan + 1) * kPi / 4;
    float gl = static_cast<float>(gain * std::cos(a)), gr = static_cast<float>(gain * std::sin(a));
    size_t start = samplesFor(at);
    for (size_t j = 0; j < note.size(); ++j) {
      addWrapped(l, start + j, note[j] * gl);
      addWrapped(r, start + j, note[j] * gr);
    }
  }
  Sound finish(double reverbMix, double room, double feedback) {
    loopReverb(l, reverbMix, room, feedback, 0);
    loopReverb(r, reverbMix, room, feedback, 23);
    Sound s{std::move(l), std::move(r)};
    normalize(s, 0.85f);
    return s;
  }
};

Buf kick(double punch = 1.0) {
  Buf x(samplesFor(0.35));
  double ph = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 45 + 110 * std::exp(-t / 0.03);
    ph += f / kRate;
    x[i] = static_cast<float>(std::sin(kTau * ph) * hitEnvelope(t, 0.001, 0.11) +
                              punch * 0.3 * std::exp(-t / 0.003) * std::sin(kTau * 900 * t));
  }
  return x;
}

Buf snare(uint64_t seed) {
  Noise n(seed);
  Biquad bp;
  bp.set(Biquad::BandPass, 1900, 0.7);
  Buf x(samplesFor(0.25));
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    x[i] = static_cast<float>(bp.process(n.white()) * 1.6 * hitEnvelope(t, 0.001, 0.07) +
                              0.5 * std::sin(kTau * 190 * t) * hitEnvelope(t, 0.001, 0.04));
  }
  return x;
}

Buf hat(uint64_t seed, double decay) {
  Noise n(seed);
  Biquad hp;
  hp.set(Biquad::HighPass, 7000, 0.7);
  Buf x(samplesFor(decay * 6));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<float>(hp.process(n.white()) * hitEnvelope(static_cast<double>(i) / kRate, 0.0005, decay));
  return x;
}

/// Filtered sawtooth with an envelope: the bass and pad voices.
Buf sawNote(double hz, double length, double attack, double release, double cutoff, double detune = 0) {
  Buf x(samplesFor(length + release));
  Biquad lp;
  lp.set(Biquad::LowPass, cutoff, 0.9);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = saw(std::fmod(hz * t, 1.0), hz, 24);
    if (detune > 0) v = 0.5 * (v + saw(std::fmod(hz * (1 + detune) * t, 1.0), hz, 24));
    x[i] = static_cast<float>(lp.process(static_cast<float>(v)) * noteEnvelope(t, attack, length, release));
  }
  return x;
}

/// Hollow square-ish lead with a gentle vibrato.
Buf leadNote(double hz, double length) {
  Buf x(samplesFor(length + 0.12));
  double ph = 0;
  Biquad lp;
  lp.set(Biquad::LowPass, 3200, 0.8);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    ph += hz * (1 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2)) / kRate;
    double p = std::fmod(ph, 1.0);
    double v = 0;
    for (int k = 1; k <= 9; k += 2) v += std::sin(kTau * k * p) / k;
    v = 0.75 * v + 0.25 * std::sin(kTau * 2 * p);
    double env = noteEnvelope(t, 0.01, length, 0.12) * (0.75 + 0.25 * std::exp(-t / 0.15));
    x[i] = static_cast<float>(lp.process(static_cast<float>(v)) * env);
  }
  return x;
}

// ---- the car -------------------------------------------------------------------------------

// Idle at 36 firings a second with a little unevenness per firing; every part repeats a whole
// number of times in the second, so the loop is seamless at any pitch the game plays it at.
Sound engineLoop() {
  const int firings = 36;
  Buf x(samplesFor(1.0));
  Noise n(11);
  for (int k = 0; k < firings; ++k) {
    double at = (k + n.range(-0.06, 0.06)) / firings;
    enginePulse(x, samplesFor(std::max(0.0, at)), 0.75 + 0.25 * n.range(0, 1), true);
  }
  Buf rough(x.size() + samplesFor(0.1));
  OnePole lp;
  lp.setCutoff(700);
  for (size_t i = 0; i < rough.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double gate = 0.5 + 0.5 * std::sin(kTau * firings * t);
    rough[i] = static_cast<float>(lp.lp(n.white()) * gate * 0.5);
  }
  crossfadeLoop(rough, x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    x[i] += static_cast<float>(0.3 * std::sin(kTau * 36 * t) + 0.2 * std::sin(kTau * 18 * t + 1) +
                               0.1 * std::sin(kTau * 72 * t + 2) + rough[i]);
  }
  Biquad tone;
  tone.set(Biquad::LowPass, 2400, 0.7);
  loopFilter(x, [&](float v) { return tone.process(v); });
  return mono(std::move(x));
}

// The starter cranks with slow compression chugs, the engine catches, revs and settles to idle.
Sound engineStart() {
  Buf x(samplesFor(1.5));
  Noise n(12);
  Biquad whineLp;
  whineLp.set(Biquad::LowPass, 1100, 0.8);
  OnePole chugLp;
  chugLp.setCutoff(800);
  const double catchAt = 0.95;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    if (t < catchAt + 0.1) {
      double fade = std::min(1.0, t / 0.05) * std::clamp((catchAt + 0.1 - t) / 0.15, 0.0, 1.0);
      double hz = 150 * (1 + 0.05 * std::sin(kTau * 5.5 * t));
      double whine = whineLp.process(static_cast<float>(saw(std::fmod(hz * t, 1.0), hz, 20))) * 0.18;
      double chugPhase = std::fmod(t * 5.5, 1.0);
      double chug = std::exp(-chugPhase / 0.06) * (0.5 * std::sin(kTau * 60 * t) + 0.6 * chugLp.lp(n.white()));
      x[i] += static_cast<float>((whine + chug * std::min(1.0, 0.4 + t)) * fade);
    }
  }
  // Firings from the catch on: the rate climbs to a rev, then falls back to the idle rate.
  double phase = 0;
  for (size_t i = samplesFor(catchAt); i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate - catchAt;
    double rate = t < 0.2 ? 12 + (70 - 12) * (t / 0.2) : 36 + 34 * std::exp(-(t - 0.2) / 0.12);
    double before = phase;
    phase += rate / kRate;
    if (std::floor(phase) != std::floor(before)) enginePulse(x, i, 1.0 - 0.2 * std::min(1.0, t / 0.5), false);
  }
  Biquad tone;
  tone.set(Biquad::LowPass, 2600, 0.7);
  for (float& v : x) v = tone.process(v);
  fadeEdges(x, 0.01, 0.4);
  return mono(std::move(x));
}

// A jet whoosh: a roaring band of noise that breathes once a second, over a low rumble.
Sound boostLoop() {
  const size_t length = samplesFor(2.0), total = length + samplesFor(0.25);
  Buf roar = sweptNoise(13, total, 0.7, [](double t) { return 900 + 350 * std::sin(kTau * 1.0 * t); },
                        [](double t) { return 0.8 + 0.2 * std::sin(kTau * 2.0 * t); });
  Buf rumble = sweptNoise(14, total, 0.8, [](double) { return 140.0; }, [](double) { return 1.4; });
  Buf hiss = sweptNoise(15, total, 0.9, [](double t) { return 5200 + 600 * std::sin(kTau * 0.5 * t); },
                        [](double) { return 0.25; });
  for (size_t i = 0; i < total; ++i) roar[i] += rumble[i] + hiss[i];
  crossfadeLoop(roar, length);
  return mono(std::move(roar));
}

// ---- pickups, hits and effects ------------------------------------------------------------

Sound coin() {
  Buf x(samplesFor(0.7));
  auto chime = [&](double at, double hz, double decay) {
    for (size_t i = samplesFor(at); i < x.size(); ++i) {
      double t = static_cast<double>(i) / kRate - at;
      double v = std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) * std::exp(-t / 0.05) +
                 0.12 * std::sin(kTau * 3.01 * hz * t) * std::exp(-t / 0.03);
      x[i] += static_cast<float>(v * hitEnvelope(t, 0.002, decay));
    }
  };
  chime(0, midiHz(83), 0.09);     // B5
  chime(0.08, midiHz(88), 0.22);  // E6
  reverb(x, 0.18, 0.025, 0.7);
  fadeEdges(x, 0.001, 0.05);
  return mono(std::move(x));
}

// Three groans: a breathy, wavering voice through vowel formants that move from one vowel to
// another. Each rises from silence and sinks back into it, so it loops without a seam.
struct Vowel { double f1, f2, f3; };
Sound groan(uint64_t seed, double f0, double wobble, double drop, Vowel from, Vowel to, double sub, double swells) {
  const double length = 2.0;
  Buf x(samplesFor(length));
  Noise n(seed);
  Biquad b1, b2, b3;
  OnePole breathLp, outLp;
  breathLp.setCutoff(1500);
  outLp.setCutoff(1800);
  double ph = 0, subPh = 0;
  double vibPhase = n.range(0, kTau);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / length;
    double hz = f0 * (1 - drop * u) * (1 + wobble * std::sin(kTau * 0.7 * t + vibPhase) + 0.015 * std::sin(kTau * 6 * t));
    ph += hz / kRate;
    subPh += hz * 0.5 / kRate;
    double src = saw(std::fmod(ph, 1.0), hz, 30) + sub * saw(std::fmod(subPh, 1.0), hz * 0.5, 30);
    src = 0.8 * src + 0.35 * breathLp.lp(n.white());
    if (i % 32 == 0) {
      double m = 0.5 - 0.5 * std::cos(kPi * u);
      b1.set(Biquad::BandPass, from.f1 + (to.f1 - from.f1) * m, 5);
      b2.set(Biquad::BandPass, from.f2 + (to.f2 - from.f2) * m, 6);
      b3.set(Biquad::BandPass, from.f3 + (to.f3 - from.f3) * m, 8);
    }
    float s = static_cast<float>(src);
    double v = b1.process(s) + 0.45 * b2.process(s) + 0.15 * b3.process(s);
    double env = std::pow(std::sin(kPi * u), 1.6) * (0.75 + 0.25 * std::sin(kTau * swells * u));
    x[i] = static_cast<float>(outLp.lp(static_cast<float>(v)) * env);
  }
  return mono(std::move(x));
}

Sound groan1() { return groan(21, 85, 0.06, 0.1, {300, 870, 2240}, {700, 1220, 2600}, 0.2, 1.5); }
Sound groan2() { return groan(22, 64, 0.1, 0.05, {680, 1100, 2450}, {480, 760, 2400}, 0.35, 2.5); }
Sound groan3() { return groan(23, 105, 0.05, 0.3, {530, 1700, 2500}, {620, 1150, 2400}, 0.5, 3.5); }

Sound ragdollHit() {
  Buf x(samplesFor(0.4));
  Noise n(31);
  OnePole slapLp;
  slapLp.setCutoff(1300);
  Biquad squelch;
  squelch.set(Biquad::BandPass, 450, 2);
  double ph = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    ph += (45 + 70 * std::exp(-t / 0.04)) / kRate;
    double body = std::sin(kTau * ph) * hitEnvelope(t, 0.001, 0.09);
    double w = n.white();
    double slap = slapLp.lp(static_cast<float>(w)) * hitEnvelope(t, 0.0005, 0.015) * 1.5;
    double wet = squelch.process(static_cast<float>(w)) * hitEnvelope(t - 0.01, 0.005, 0.04) * 1.2;
    x[i] = static_cast<float>(body + slap + wet);
  }
  fadeEdges(x, 0.0005, 0.05);
  return mono(std::move(x));
}

Sound gunshot() {
  Buf x(samplesFor(0.5));
  Noise n(32);
  Biquad crackHp, tailLp;
  crackHp.set(Biquad::HighPass, 800, 0.7);
  double ph = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) tailLp.set(Biquad::LowPass, 300 + 1800 * std::exp(-t / 0.05), 0.7);
    float w = n.white();
    ph += (55 + 140 * std::exp(-t / 0.02)) / kRate;
    double crack = crackHp.process(w) * hitEnvelope(t, 0.0003, 0.012);
    double body = 0.8 * std::sin(kTau * ph) * hitEnvelope(t, 0.0005, 0.05);
    double tail = 0.45 * tailLp.process(w) * hitEnvelope(t, 0.002, 0.12);
    x[i] = static_cast<float>(crack + body + tail);
  }
  reverb(x, 0.2, 0.02, 0.6);
  fadeEdges(x, 0.0002, 0.08);
  Sound s = mono(std::move(x));
  normalize(s, 0.95f);
  return s;
}

// Tick and tock, 0.1 s apart: the counter replays it while it counts.
Sound countTick() {
  Buf x(samplesFor(0.2));
  Noise n(33);
  Biquad bp;
  bp.set(Biquad::BandPass, 5000, 1.5);
  auto tick = [&](double at, double hz) {
    for (size_t i = samplesFor(at); i < samplesFor(at + 0.04); ++i) {
      double t = static_cast<double>(i) / kRate - at;
      x[i] += static_cast<float>(std::sin(kTau * hz * t) * std::exp(-t / 0.004) +
                                 0.6 * bp.process(n.white()) * std::exp(-t / 0.0015));
    }
  };
  tick(0, 2600);
  tick(0.1, 2000);
  return mono(std::move(x));
}

Sound slideWhoosh() {
  const double length = 0.45;
  Buf x = sweptNoise(34, samplesFor(length), 1.2,
                     [&](double t) { double u = t / length; return 300 + 2200 * std::sin(kPi * std::pow(u, 0.7)) * (1 - 0.4 * u); },
                     [&](double t) { return std::pow(std::sin(kPi * t / length), 2); });
  return mono(std::move(x));
}

// Cash register: the drawer's clack, then a bright bell.
Sound purchase() {
  Buf x(samplesFor(1.1));
  Noise n(35);
  Biquad clack1, clack2;
  clack1.set(Biquad::BandPass, 1500, 1.2);
  clack2.set(Biquad::BandPass, 700, 1.2);
  for (size_t i = 0; i < samplesFor(0.12); ++i) {
    double t = static_cast<double>(i) / kRate;
    float w = n.white();
    x[i] += static_cast<float>(0.6 * clack1.process(w) * hitEnvelope(t, 0.0005, 0.01) +
                               0.6 * clack2.process(w) * hitEnvelope(t - 0.05, 0.0005, 0.012));
  }
  const double partials[5][3] = {{1, 1, 0.6}, {2.0, 0.5, 0.4}, {2.76, 0.35, 0.3}, {5.4, 0.2, 0.15}, {8.93, 0.1, 0.08}};
  const double hz = midiHz(96), at = 0.1;
  for (size_t i = samplesFor(at); i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate - at;
    double v = 0;
    for (auto& p : partials) v += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t / p[2]);
    x[i] += static_cast<float>(v * std::min(1.0, t / 0.001) * 0.8);
  }
  reverb(x, 0.15, 0.03, 0.7);
  fadeEdges(x, 0.0005, 0.1);
  return mono(std::move(x));
}

Sound click() {
  Buf x(samplesFor(0.06));
  Noise n(36);
  Biquad bp;
  bp.set(Biquad::BandPass, 3000, 1.2);
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    x[i] = static_cast<float>(std::sin(kTau * 1800 * t) * std::exp(-t / 0.006) +
                              0.5 * bp.process(n.white()) * std::exp(-t / 0.003) +
                              0.4 * std::sin(kTau * 400 * t) * std::exp(-t / 0.01));
  }
  fadeEdges(x, 0.0003, 0.01);
  return mono(std::move(x));
}

Sound explosion() {
  Buf x(samplesFor(2.8));
  Noise n(37);
  Biquad blastLp, rumbleLp, crackleBp;
  rumbleLp.set(Biquad::LowPass, 150, 0.7);
  crackleBp.set(Biquad::BandPass, 1400, 2);
  double ph = 0;
  // Debris crackles: sparse pops that thin out over the first second and a half.
  std::vector<double> pops;
  for (int k = 0; k < 70; ++k) pops.push_back(1.5 * std::pow(n.range(0, 1), 2));
  std::sort(pops.begin(), pops.end());
  size_t next = 0;
  double pop = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) blastLp.set(Biquad::LowPass, 120 + 4000 * std::exp(-t / 0.15), 0.7);
    float w = n.white();
    ph += (28 + 30 * std::exp(-t / 0.3)) / kRate;
    double blast = blastLp.process(w) * hitEnvelope(t, 0.003, 0.5) * 1.2;
    double rumble = rumbleLp.process(w) * hitEnvelope(t, 0.02, 1.0) * 2.0;
    double sub = 0.9 * std::sin(kTau * ph) * hitEnvelope(t, 0.005, 0.4);
    while (next < pops.size() && pops[next] <= t) {
      pop = 0.6 * std::exp(-pops[next] / 0.8);
      ++next;
    }
    pop *= 0.9985;
    double crackle = crackleBp.process(static_cast<float>(w * pop)) * 3;
    x[i] = static_cast<float>(blast + rumble + sub + crackle);
  }
  reverb(x, 0.3, 0.06, 0.75);
  fadeEdges(x, 0.001, 0.4);
  return mono(std::move(x));
}

// Wood splitting: a sharp crack, then knocks of pieces landing, fewer and softer over time.
Sound shatter() {
  Buf x(samplesFor(0.9));
  Noise n(38);
  Biquad crackHi, crackLo;
  crackHi.set(Biquad::BandPass, 1800, 1);
  crackLo.set(Biquad::BandPass, 500, 1);
  for (size_t i = 0; i < samplesFor(0.15); ++i) {
    double t = static_cast<double>(i) / kRate;
    float w = n.white();
    x[i] += static_cast<float>(1.5 * crackHi.process(w) * hitEnvelope(t, 0.0003, 0.01) +
                               1.2 * crackLo.process(w) * hitEnvelope(t, 0.001, 0.03));
  }
  for (int k = 0; k < 28; ++k) {
    double at = 0.02 + 0.6 * std::pow(n.range(0, 1), 2);
    double hz = n.range(250, 1100), decay = n.range(0.015, 0.04), amp = 0.5 * std::exp(-at / 0.3) + 0.1;
    for (size_t i = samplesFor(at); i < std::min(x.size(), samplesFor(at + decay * 6)); ++i) {
      double t = static_cast<double>(i) / kRate - at;
      x[i] += static_cast<float>(amp * (std::sin(kTau * hz * t) + 0.4 * std::sin(kTau * 2.3 * hz * t)) *
                                 hitEnvelope(t, 0.0005, decay));
    }
  }
  OnePole lp;
  lp.setCutoff(4500);
  for (float& v : x) v = lp.lp(v);
  fadeEdges(x, 0.0003, 0.1);
  return mono(std::move(x));
}

// ---- scenery and music --------------------------------------------------------------------

/// Lays a noise bed into one channel (side 0 left, 1 right) of a loop of n samples: the two
/// layers are summed and their tail past n is cross-faded into the start, so it loops seamlessly.
void layBed(Track& t, int side, Buf a, const Buf& b, size_t n, float gain) {
  for (size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  crossfadeLoop(a, n);
  Buf& out = side == 0 ? t.l : t.r;
  for (size_t i = 0; i < n; ++i) out[i] += a[i] * gain;
}

// Wind that rises and falls in slow gusts (every movement repeats a whole number of times in
// the loop) and, far off, soft bell-like tones ringing out in a wide space.
Sound levelBackground() {
  const double length = 20;
  const size_t n = samplesFor(length), total = n + samplesFor(1.5);
  Track tones(length);
  for (int side = 0; side < 2; ++side) {
    double p = side * 1.7;
    Buf wind = sweptNoise(41 + side, total, 0.8,
                          [&](double t) { return 500 + 250 * std::sin(kTau * t / length + p) + 120 * std::sin(kTau * 3 * t / length); },
                          [&](double t) { return 0.5 + 0.3 * std::sin(kTau * 2 * t / length + p) + 0.2 * std::sin(kTau * 5 * t / length); });
    Buf low = sweptNoise(43 + side, total, 0.7, [](double) { return 120.0; },
                         [&](double t) { return 0.6 + 0.2 * std::sin(kTau * t / length + p); });
    layBed(tones, side, std::move(wind), low, n, 0.5f);
  }
  Noise r(45);
  const int scale[] = {57, 60, 62, 64, 67, 69, 72};
  for (double at = 0.5; at < length; at += r.range(2.0, 3.0)) {
    double hz = midiHz(scale[r.next() % 7]);
    Buf note(samplesFor(5));
    for (size_t i = 0; i < note.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      note[i] = static_cast<float>((std::sin(kTau * hz * t) + 0.2 * std::sin(kTau * 2 * hz * t)) *
                                   noteEnvelope(t, 1.2, 2.2, 2.8));
    }
    tones.add(at, note, 0.12, r.range(-0.8, 0.8));
  }
  return tones.finish(0.5, 0.09, 0.85);
}

// The garage's own sound, under the menu music that plays there too: the low tone of a big
// room, the hum of the strip lights (wavering a little, in whole cycles of the loop) and now
// and then a spanner set down or a tool tapped somewhere in the workshop. It has no pitch of
// its own to clash with the music.
Sound garageAmbience() {
  const double length = 20;
  const size_t n = samplesFor(length), total = n + samplesFor(1.5);
  Track t(length);
  for (int side = 0; side < 2; ++side) {
    double p = side * 2.1;
    Buf room = sweptNoise(71 + side, total, 0.6, [](double) { return 180.0; },
                          [&](double tt) { return 0.7 + 0.15 * std::sin(kTau * tt / length + p); });
    Buf air = sweptNoise(73 + side, total, 0.9, [&](double tt) { return 900 + 200 * std::sin(kTau * 2 * tt / length + p); },
                         [](double) { return 0.25; });
    layBed(t, side, std::move(room), air, n, 0.45f);
    Buf& out = side == 0 ? t.l : t.r;
    for (size_t i = 0; i < n; ++i) {
      double tt = static_cast<double>(i) / kRate;
      double hum = 0.5 * std::sin(kTau * 100 * tt) + 0.25 * std::sin(kTau * 200 * tt + p) + 0.08 * std::sin(kTau * 300 * tt);
      hum *= 0.8 + 0.2 * std::sin(kTau * 3 * tt / length + p);
      out[i] += static_cast<float>(hum * 0.05);
    }
  }
  // Metal struck far off: a few inharmonic partials that ring briefly, softened by the room.
  Noise r(77);
  for (double at = 0.8; at < length - 1; at += r.range(2.5, 4.5)) {
    double hz = r.range(700, 1500);
    Buf clink(samplesFor(1.2));
    for (size_t i = 0; i < clink.size(); ++i) {
      double tt = static_cast<double>(i) / kRate;
      double v = std::sin(kTau * hz * tt) + 0.6 * std::sin(kTau * 2.76 * hz * tt) * std::exp(-tt / 0.08) +
                 0.3 * std::sin(kTau * 5.4 * hz * tt) * std::exp(-tt / 0.03);
      clink[i] = static_cast<float>(v * hitEnvelope(tt, 0.001, 0.25));
    }
    int hits = 1 + static_cast<int>(r.next() % 2);  // set down, sometimes with a little bounce
    for (int h = 0; h < hits; ++h) t.add(at + h * 0.11, clink, (h ? 0.025 : 0.05), r.range(-0.7, 0.7));
  }
  return t.finish(0.45, 0.08, 0.8);
}

struct Note { double beat, midi, beats; };

// Upbeat menu loop at 120 beats a minute: 12 bars of A minor, F, C, G with four-on-the-floor
// drums, a driving bass, off-beat chord stabs and a lead tune that changes in the last round.
Sound menuMusic() {
  const double beat = 0.5;
  const int bars = 12;
  Track t(bars * 4 * beat);
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  const int roots[4] = {45, 41, 36, 43};
  Buf k = kick(), s = snare(51), ch = hat(52, 0.018), oh = hat(53, 0.06);
  for (int bar = 0; bar < bars; ++bar) {
    double b0 = bar * 4;
    int c = bar % 4;
    for (int q = 0; q < 4; ++q) {
      t.add((b0 + q) * beat, k, 0.9, 0);
      if (q % 2 == 1) t.add((b0 + q) * beat, s, 0.55, 0.1);
    }
    if (bar % 2 == 1) t.add((b0 + 3.5) * beat, k, 0.6, 0);
    for (int e = 0; e < 8; ++e) t.add((b0 + e * 0.5) * beat, e % 2 ? oh : ch, e % 2 ? 0.12 : 0.16, 0.4);
    const int bassSteps[8] = {0, 0, 12, 0, 0, 12, 7, 12};
    for (int e = 0; e < 8; ++e)
      t.add((b0 + e * 0.5) * beat, sawNote(midiHz(roots[c] + bassSteps[e]), 0.2, 0.004, 0.05, 600), 0.35, 0);
    for (int e = 1; e < 8; e += 2)
      for (int v = 0; v < 3; ++v)
        t.add((b0 + e * 0.5) * beat, sawNote(midiHz(chords[c][v]), 0.16, 0.005, 0.08, 2000, 0.004), 0.06, -0.5 + 0.5 * v);
  }
  const std::vector<Note> tuneA = {{0, 76, 1}, {1, 74, 0.5}, {1.5, 72, 0.5}, {2, 69, 1}, {3, 72, 0.5}, {3.5, 74, 0.5},
                                   {4, 72, 1.5}, {5.5, 69, 0.5}, {6, 72, 1}, {7, 77, 1},
                                   {8, 76, 1}, {9, 72, 0.5}, {9.5, 67, 0.5}, {10, 72, 1}, {11, 74, 0.5}, {11.5, 76, 0.5},
                                   {12, 74, 2}, {14, 71, 0.5}, {14.5, 74, 0.5}, {15, 79, 1}};
  const std::vector<Note> tuneB = {{0, 81, 0.5}, {0.5, 79, 0.5}, {1, 76, 1}, {2, 81, 0.5}, {2.5, 79, 0.5}, {3, 76, 0.5}, {3.5, 74, 0.5},
                                   {4, 77, 1}, {5, 76, 0.5}, {5.5, 74, 0.5}, {6, 72, 1}, {7, 69, 1},
                                   {8, 72, 0.5}, {8.5, 74, 0.5}, {9, 76, 1}, {10, 79, 1}, {11, 76, 1},
                                   {12, 74, 1.5}, {13.5, 71, 0.5}, {14, 74, 1}, {15, 71, 0.5}, {15.5, 69, 0.5}};
  for (int round = 0; round < 3; ++round)
    for (const Note& nt : round < 2 ? tuneA : tuneB)
      t.add((round * 16 + nt.beat) * beat, leadNote(midiHz(nt.midi), nt.beats * beat * 0.9), 0.22, -0.15);
  return t.finish(0.15, 0.035, 0.75);
}

}  // namespace

const std::vector<SoundDef>& soundList() {
  static const std::vector<SoundDef> list = {
      {"engine_loop", true, engineLoop},   {"engine_start", false, engineStart},
      {"boost_loop", true, boostLoop},     {"coin", false, coin},
      {"level_background", true, levelBackground},
      {"groan1", true, groan1},            {"groan2", true, groan2},
      {"groan3", true, groan3},            {"ragdoll_hit", false, ragdollHit},
      {"gunshot", false, gunshot},         {"count_tick", false, countTick},
      {"slide_whoosh", false, slideWhoosh}, {"purchase", false, purchase},
      {"click", false, click},             {"explosion", false, explosion},
      {"shatter", false, shatter},         {"menu_music", true, menuMusic},
      {"garage_ambience", true, garageAmbience},
  };
  return list;
}

bool generateAll(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir + ": " + ec.message();
    return false;
  }
  for (const SoundDef& d : soundList()) {
    Sound s = d.make();
    if (!writeWav((std::filesystem::path(dir) / (std::string(d.name) + ".wav")).string(), s, error)) return false;
  }
  return true;
}

}  // namespace soundgen
