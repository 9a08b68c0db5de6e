/*
 * Each step ages, moves and removes the living particles, then adds the births due by rate and by
 * bursts. update() feeds step() the frame's game time, simulate() feeds it fixed slices, and both
 * births and emit() go through spawnOne(), which never grows the vector past its reserved
 * capacity. playing_ means that steps run, emitting_ that births happen, so a stopped system plays
 * on until its last particle dies. draw() turns age into colour and size and copies a ready-made
 * raster for each particle, after prepareSteps() has asked for the sizes and tints needed.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace dv {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kSimulateStep = 0.02f;
// Equal ends return without drawing from dv::random, so turning a constant into a real range
// shifts the random sequence for what is drawn afterwards.
float pick(FloatRange r) { return r.min == r.max ? r.min : random::range(r.min, r.max); }
}  // namespace

void ParticleSystem::reservePool() {
  int cap = std::max(0, maxParticles);
  // The pool only grows. A lowered maxParticles keeps the memory, and spawnOne() applies the new
  // limit.
  if (static_cast<int>(particles_.capacity()) < cap) particles_.reserve(cap);
}

void ParticleSystem::awake() { reservePool(); }

void ParticleSystem::onEnable() {
  Renderer::onEnable();
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  reservePool();
  // A call while already emitting keeps the cycle time and the carry. After stop() the cycle
  // starts again at 0, and particles still alive stay.
  if (!emitting_) {
    time_ = 0;
    emitCarry_ = 0;
    emitting_ = true;
  }
  playing_ = true;
}

void ParticleSystem::stop() {
  emitting_ = false;
  // With particles alive playing_ stays true so that update() keeps ageing them; step() clears it
  // after the last one dies.
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::update() {
  if (!playing_) return;
  float dt = Time::deltaTime();
  if (dt > 0) step(dt);
}

void ParticleSystem::simulate(float seconds) {
  reservePool();
  bool wasPlaying = playing_;
  // Only a fully idle system starts a new cycle here; one that is fading out after stop() just
  // ages on. emitting_ may remain set on return, so a further call continues from the same time_.
  if (!emitting_ && !playing_) {
    time_ = 0;
    emitCarry_ = 0;
    emitting_ = true;
  }
  playing_ = true;
  // 0.05 seconds run as steps of 0.02, 0.02 and about 0.01. The small threshold keeps a rounding
  // remainder from causing one more step.
  while (seconds > 1e-6f) {
    float dt = std::min(kSimulateStep, seconds);
    step(dt);
    seconds -= dt;
  }
  // A system that was not playing is left paused where the simulation took it.
  if (!wasPlaying) playing_ = false;
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  // The capacity test matters when maxParticles was raised after the last reservePool(): births
  // stop at the old capacity instead of reallocating. A full pool drops the new particle, not an
  // old one.
  if (static_cast<int>(particles_.size()) >= maxParticles || particles_.size() >= particles_.capacity()) return;
  float spread = spreadAngle * 0.5f;
  // A spreadAngle of 25 gives up to 12.5 degrees to either side, so 77.5 to 102.5 around the
  // default direction of 90.
  float angle = emissionAngle() + (spread > 0 ? random::range(-spread, spread) : 0.0f);
  Vec2 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)};
  Vec2 offset{};
  if (shapeRadius > 0) {
    float a = random::range(0.0f, 360.0f) * kDeg2Rad;
    // The square root spreads births evenly over the disc's area: a value of 0.25 gives half the
    // radius, and that inner disc holds a quarter of the area. Without it they would crowd the
    // centre.
    float r = shapeRadius * std::sqrt(random::value());
    offset = Vec2{std::cos(a) * r, std::sin(a) * r};
  }
  Particle p;
  p.vel = dir * pick(startSpeed);
  p.pos = offset;
  p.age = 0;
  // The lower bound keeps the division by life in draw() away from zero.
  p.life = std::max(0.001f, pick(startLifetime));
  p.size = pick(startSize);
  // World particles take the object's position and rotation once, at birth, and ignore its later
  // moves. Local ones stay in its frame, and bounds() and draw() convert them each time.
  if (simulationSpace == Space::World) {
    const Transform& t = transform();
    float rot = t.rotation();
    p.pos = t.position().xy() + offset.rotated(rot);
    p.vel = p.vel.rotated(rot);
  }
  particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
  Vec2 g{0, -kGravity * gravityModifier};
  // Local positions are turned by the object's rotation when drawn, so gravity is turned back by
  // it first and still pulls straight down on screen.
  if (simulationSpace == Space::Local) g = g.rotated(-transform().rotation());
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap, and i stays put so that the moved one is aged in this
      // step too. Removal is cheap but changes the drawing order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.vel += g * dt;
    p.pos += p.vel * dt;
    ++i;
  }
  if (emitting_) {
    float t0 = time_;
    float t1 = time_ + dt;
    // Fractions of a particle carry over: a rate of 10 and a dt of 0.25 give 2.5, so 2 are born
    // and 0.5 waits for the next step. Births follow the loop above, so new particles first move
    // in the next step.
    emitCarry_ += std::max(0.0f, rateOverTime) * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
    // The window includes t0 and excludes its end, so a burst on the border of two steps fires
    // once. A burst at or after duration does not fire.
    float end = std::min(t1, duration);
    for (const Burst& b : bursts)
      if (b.time >= t0 && b.time < end) emit(b.count);
    if (t1 >= duration) {
      // With a duration of 5, a step from 4.99 to 5.01 wraps to 0.01, and bursts from 0 up to 0.01
      // must fire here because the next step starts at 0.01. A duration of 0 cannot loop and ends
      // emission.
      if (loop && duration > 0) {
        t1 -= duration;
        for (const Burst& b : bursts)
          if (b.time >= 0 && b.time < t1) emit(b.count);
      } else {
        t1 = duration;
        emitting_ = false;
      }
    }
    time_ = t1;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Rect ParticleSystem::bounds() const {
  const Transform& t = transform();
  Vec2 origin = t.position().xy();
  // Without this exit the infinite starting limits would end up in the rectangle.
  if (particles_.empty()) return Rect{origin.x, origin.y, 0, 0};
  float rot = t.rotation();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // The multiplier runs linearly between its ends, so the larger end bounds it at any age.
  float grow = std::max(sizeOverLifeStart, sizeOverLifeEnd);
  float aspect = sprite ? sprite->aspect() : 1.0f;
  for (const Particle& p : particles_) {
    Vec2 w = simulationSpace == Space::World ? p.pos : origin + p.pos.rotated(rot);
    // size is the height and size times aspect the width; the larger of the two serves both axes,
    // so a wide picture gets a box taller than needed.
    float half = p.size * grow * 0.5f * std::max(1.0f, aspect);
    minX = std::min(minX, w.x - half);
    maxX = std::max(maxX, w.x + half);
    minY = std::min(minY, w.y - half);
    maxY = std::max(maxY, w.y + half);
  }
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

void ParticleSystem::prepare(Graphics& g, const Camera& cam) {
  prepareSteps(g, cam.pixelsPerUnit());
}

void ParticleSystem::prepareSteps(Graphics& g, float ppu) {
  Sprite* pic = sprite ? sprite.get() : Sprite::softDot().get();
  float aspect = pic->aspect();
  // Each particle is copied 1:1 from the size step nearest to its size; every step and
  // kind of tint its particles can meet is made before the first is drawn.
  float largest = std::max(startSize.min, startSize.max) * std::max(sizeOverLifeStart, sizeOverLifeEnd) * ppu * aspect;
  bool colourTinted = false, alphaTinted = false, opaque = false;
  // Looking at both end colours is enough, since a blend of two untinted ends is untinted. White
  // fading from alpha 1 to 0 sets opaque and alphaTinted, which asks for the blended kind with and
  // without alpha tint.
  for (const Color& k : {startColor, endColor}) {
    SDL_Color sc = toSdlColor(k);
    colourTinted = colourTinted || sc.r != 255 || sc.g != 255 || sc.b != 255;
    alphaTinted = alphaTinted || sc.a != 255;
    opaque = opaque || sc.a == 255;
  }
  // Five is the most that can be added: two alpha cases, each with and without colour tint, and
  // the unblended tinted kind.
  int kinds[5];
  int kindCount = 0;
  for (int alpha = 0; alpha < 2; ++alpha) {
    if (alpha ? !alphaTinted : !opaque) continue;
    int base = PictureTextures::kBlended | (alpha ? PictureTextures::kAlphaTinted : 0);
    kinds[kindCount++] = base;
    if (colourTinted) kinds[kindCount++] = base | PictureTextures::kColourTinted;
  }
  // Opaque rows of an opaque particle are copied without blending.
  if (opaque && colourTinted) kinds[kindCount++] = PictureTextures::kColourTinted;
  pic->prepareSteps(g, largest, std::span<const int>(kinds, static_cast<size_t>(kindCount)));
}

void ParticleSystem::draw(Graphics& g, const Camera& cam) {
  if (particles_.empty()) return;
  Sprite* pic = sprite ? sprite.get() : Sprite::softDot().get();
  float ppu = cam.pixelsPerUnit();
  float aspect = pic->aspect();
  const Transform& t = transform();
  Vec2 origin = t.position().xy();
  float rot = t.rotation();
  prepareSteps(g, ppu);
  for (const Particle& p : particles_) {
    float f = clamp01(p.age / p.life);
    Color c{lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f), lerp(startColor.b, endColor.b, f),
            lerp(startColor.a, endColor.a, f)};
    if (c.a <= 0) continue;
    float size = p.size * lerp(sizeOverLifeStart, sizeOverLifeEnd, f) * ppu;
    if (size <= 0) continue;
    // Rasters are looked up by width in pixels, hence the aspect factor.
    const Sprite::Raster* r = pic->stepRaster(g, size * aspect);
    if (!r) continue;
    Vec2 w = simulationSpace == Space::World ? p.pos : origin + p.pos.rotated(rot);
    Vec2 at = cam.worldToPixel(w);
    // The raster is centred on the particle and rounded to whole pixels for the 1:1 copy: a centre
    // at 100 with a width of 15 gives 92.5, which rounds to 93.
    g.drawPicture(r->textures[0], r->bands, static_cast<int>(std::lround(at.x - static_cast<float>(r->width) * 0.5f)),
                  static_cast<int>(std::lround(at.y - static_cast<float>(r->height) * 0.5f)), false, false, c);
  }
}

void ParticleSystem::fingerprint(FrameFingerprint& f) const {
  Renderer::fingerprint(f);
  f.add(sprite.get());
  f.add(startColor);
  f.add(endColor);
  f.add(sizeOverLifeStart);
  f.add(sizeOverLifeEnd);
  f.add(static_cast<int>(simulationSpace));
  f.add(transform().position().xy());
  f.add(static_cast<uint64_t>(particles_.size()));
  // Age stands for the colour and size that draw() derives from it. Velocity is left out because
  // it does not affect the current frame.
  for (const Particle& p : particles_) {
    f.add(p.pos);
    f.add(p.age);
  }
}

}  // namespace dv
