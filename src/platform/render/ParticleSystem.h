#pragma once
// Particles from a fixed pool (no allocation while playing): smoke, dust, explosions.
// Emits along the shape's direction, 90 - shapeRotation.y + shapeRotation.z degrees in the
// object's frame (y = -50 leans up and to the left, +50 up and to the right, 0 straight
// up), spread over spreadAngle degrees. Runs on game time and dv::random, so a headless run
// repeats itself.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dv {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public Renderer {
 public:
  DV_CLONEABLE(ParticleSystem)

  enum class Space { Local, World };
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 0;
  };

  int maxParticles = 1000;
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  FloatRange startLifetime{5};
  FloatRange startSpeed{5};
  FloatRange startSize{1};
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  /// Size multiplier at birth and at death, in between linearly.
  float sizeOverLifeStart = 1;
  float sizeOverLifeEnd = 1;
  /// Times the world gravity of 9.81 units/s^2 downwards.
  float gravityModifier = 0;
  /// Full width of the emission cone in degrees.
  float spreadAngle = 25;
  /// Particles are born within this radius of the object.
  float shapeRadius = 0;
  float rateOverTime = 10;
  std::vector<Burst> bursts;
  Vec3 shapeRotation{0, 0, 0};
  Space simulationSpace = Space::World;
  /// The picture of one particle; null draws a soft round dot.
  std::shared_ptr<Sprite> sprite;

  void play();
  /// Stops emitting; living particles finish their lives.
  void stop();
  /// Removes every living particle.
  void clear();
  /// Emitting, or still showing particles of a finished cycle.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  /// Advances the system now by this much time, in small fixed steps, emitting as if playing.
  void simulate(float seconds);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  /// Emits count particles at once.
  void emit(int count);

  /// The emission direction in the object's frame, degrees counter-clockwise from +x.
  float emissionAngle() const { return 90.0f - shapeRotation.y + shapeRotation.z; }

  Rect bounds() const override;
  void draw(Graphics& g, const Camera& cam) override;
  /// Makes every size step and tint its particles can meet (also done by the first draw).
  void prepare(Graphics& g, const Camera& cam) override;
  void fingerprint(FrameFingerprint& f) const override;
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age, life, size;
  };
  void reservePool();
  void prepareSteps(Graphics& g, float pixelsPerUnit);
  void step(float dt);
  void spawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
};

}  // namespace dv
