#pragma once
// ParticleEffect: emits, moves and ages billboard particles.
//
// An effect plays in cycles of `duration` seconds (repeating with `loop`), emitting
// `emissionRate` particles per second plus the `bursts` of each cycle. Each particle
// starts on the emitter's shape with the start speed, size and colour, falls with
// `gravity` and dies after `startLifetime` seconds.
//
//   Play    starts emitting from the start of a cycle (already emitting: nothing);
//   Stop    ends emission; live particles finish their lives;
//   Clear   removes every live particle.
// An effect that has stopped emitting and whose last particle has died is stopped:
// it then applies its stop action once per play (Callback: every component on the
// node gets OnParticleSystemStopped). Disabling an effect clears it silently;
// enabling it with playOnAwake plays it again, so pooled effects replay.
//
// The emitter's shape and the particles' sizes follow the node's world scale: a
// local particle is drawn through the node's transform at the node's current
// scale, a world particle is born on the scaled shape at the scaled size. An
// effect scaled to 0 draws nothing.
//
// Confetti and the like: `startColors` gives each particle one colour of a list,
// `angularSpeed` spins it in the view plane from a random `startRotation`,
// `tumbleSpeed` flips it about its own long axis (its drawn width and its
// brightness follow the cosine, its back a little duller), `drag` slows it as air would, and `aspect` makes it a strip rather
// than a square. `Emit(count)` throws one burst out now, outside any cycle.
//
// Simulation runs in the late step on scaled time (unless `unscaledTime`). Random
// draws come from a stream of the particle world, seeded from the engine's random
// source without consuming it, so a seeded run repeats exactly.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"

namespace hf {

enum class ParticleShape : int {
  Point = 0,   ///< from the node's origin, in every direction
  Sphere = 1,  ///< from inside a sphere of `shapeRadius`, outward
  Cone = 2,    ///< from a disc of `shapeRadius`, within `shapeAngle` of the node's forward (+Z)
};
HF_ENUM(ParticleShape, {"Point", ParticleShape::Point}, {"Sphere", ParticleShape::Sphere},
        {"Cone", ParticleShape::Cone})

enum class ParticleSprite : int {
  Dot = 0,     ///< the effect's texture, or a soft round dot without one
  Square = 1,  ///< a solid flat quad (confetti)
};
HF_ENUM(ParticleSprite, {"Dot", ParticleSprite::Dot}, {"Square", ParticleSprite::Square})

enum class ParticleStopAction : int {
  None = 0,
  Disable = 1,   ///< deactivate the node
  Destroy = 2,   ///< destroy the node
  Callback = 3,  ///< OnParticleSystemStopped on every component of the node
};
HF_ENUM(ParticleStopAction, {"None", ParticleStopAction::None}, {"Disable", ParticleStopAction::Disable},
        {"Destroy", ParticleStopAction::Destroy}, {"Callback", ParticleStopAction::Callback})

struct ParticleBurst {
  float time = 0;  ///< seconds into each cycle
  int count = 10;
  HF_RECORD(ParticleBurst, time, count)
};

/// One live particle. `position` is in world space when the effect simulates in world
/// space, else in the node's local space (see ParticleEffect::WorldPosition).
struct Particle {
  Vector3 position;
  Vector3 velocity;  ///< units per second
  float size = 1;    ///< units across (a local effect draws it at the node's scale)
  Color color;
  Color baseColor;     ///< the colour it was born with; `color` is it faded by age
  float rotation = 0;  ///< degrees, in the view plane
  float angularVelocity = 0;  ///< degrees per second
  float tumble = 0;    ///< degrees about its own long axis
  float tumbleVelocity = 0;   ///< degrees per second
  float age = 0;       ///< seconds
  float lifetime = 1;  ///< seconds
};

/// What the renderer draws for one particle: a camera-facing quad `size` across
/// and `size * aspect` high, turned by `rotation` in the view plane.
struct ParticleBillboard {
  Vector3 position;  ///< world space
  float size = 1;
  Color color;
  float rotation = 0;  ///< degrees, counter-clockwise as seen by the camera
  float aspect = 1;    ///< height over width
  float width = 1;     ///< share of `size` drawn across (a tumbling flake narrows), 0..1

  /// The four corners (bottom left, bottom right, top right, top left) for a
  /// camera whose world right and up axes are given.
  void Corners(Vector3 right, Vector3 up, Vector3 out[4]) const;
};

class ParticleEffect : public Component {
  HF_COMPONENT(ParticleEffect, Component)
  HF_FIELDS(ParticleEffect, duration, loop, startLifetime, startSpeed, startSize, startColor, endAlpha, gravity,
            emissionRate, bursts, maxParticles, shape, shapeRadius, shapeAngle, playOnAwake, stopAction,
            worldSpace, unscaledTime, texture, sprite, startColors, startRotation, angularSpeed, tumbleSpeed, drag,
            aspect, startSpeedMin)
 public:
  float duration = 5;       ///< seconds per cycle
  bool loop = true;
  float startLifetime = 5;  ///< seconds
  float startSpeed = 5;     ///< units per second
  float startSize = 1;      ///< units
  Color startColor;
  float endAlpha = 1;       ///< alpha multiplier reached at the end of a life (1: no fade)
  float gravity = 0;        ///< multiple of 9.81 units/s² downward
  float emissionRate = 10;  ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;   ///< units
  float shapeAngle = 25;   ///< cone half-angle, degrees
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  /// Particles stay where they were emitted when the node moves (else they move with it).
  bool worldSpace = false;
  bool unscaledTime = false;
  /// The sprite the renderer puts on each billboard; null draws a soft dot.
  std::shared_ptr<Texture> texture;
  ParticleSprite sprite = ParticleSprite::Dot;
  /// When not empty, each particle takes one of these at random instead of `startColor`.
  std::vector<Color> startColors;
  /// Largest random start angle, degrees (0: every particle starts upright).
  float startRotation = 0;
  /// Spin in the view plane: each particle draws a speed up to this, either way, degrees per second.
  float angularSpeed = 0;
  /// Flip about the particle's own axis: up to this, degrees per second (0: no flip).
  float tumbleSpeed = 0;
  /// Air resistance: the share of speed lost per second is about this (0: none).
  float drag = 0;
  /// Height over width of each particle.
  float aspect = 1;
  /// When above 0, each particle's speed is drawn between this and `startSpeed`.
  float startSpeedMin = 0;

  /// Plays this effect (and, with `withChildren`, every effect below its node).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Throws `count` particles out at once (up to `maxParticles`), whether or not the
  /// effect is emitting; the stop action follows when they have died.
  void Emit(int count);
  /// True while emitting or while particles are alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float Time() const { return static_cast<float>(cycleTime_); }

  /// Live particles, valid until the next simulation step.
  const std::vector<Particle>& Particles() const { return particles_; }
  Vector3 WorldPosition(const Particle& p) const;
  /// The node's world scale as one factor (the mean of its axes); sizes and the emitter's
  /// shape follow it, so an effect at scale 0 draws nothing.
  float WorldScale() const;
  /// Appends a billboard per live particle of some size (world positions and sizes, current colours).
  void CollectBillboards(std::vector<ParticleBillboard>& out) const;

  /// Advances by `dt` seconds; the particle world calls this once per frame.
  void Simulate(float dt);

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaySelf();
  void EmitAged(int count, float age, Vector3 gravityStep);
  void Finish();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool stopPending_ = false;  // played since the last stop action
  double cycleTime_ = 0;
  double emitCarry_ = 0;
  RandomSource random_;
};

}  // namespace hf
