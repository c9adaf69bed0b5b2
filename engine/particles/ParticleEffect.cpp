#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/data/Validation.h"
#include "engine/particles/ParticleWorld.h"

namespace hf {

namespace {
constexpr float kGravity = 9.81f;
// A cycle this short would spin the emission loop; treat it as this long.
constexpr double kMinCycle = 1e-3;
// More cycles than this within one step are skipped (a huge frame, a tiny cycle).
constexpr int kMaxCyclesPerStep = 1000;

Vector3 RandomUnit(RandomSource& r) {
  float z = r.Range(-1.0f, 1.0f);
  float phi = r.Range(0.0f, 2.0f * Mathf::PI);
  float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}
}  // namespace

// ------------------------------------------------------------------ control

void ParticleEffect::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (auto* e : GetNode()->GetComponentsInChildren<ParticleEffect>()) e->PlaySelf();
}

void ParticleEffect::PlaySelf() {
  if (!IsActiveAndEnabled() || emitting_) return;
  random_.Seed(ParticleWorld::Get().NextSeed());
  emitting_ = true;
  stopPending_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleEffect::Emit(int count) {
  if (!IsActiveAndEnabled() || count <= 0) return;
  // Its own draws, so a burst thrown out before any Play still repeats with the seed.
  if (!emitting_ && particles_.empty()) random_.Seed(ParticleWorld::Get().NextSeed());
  stopPending_ = true;
  EmitAged(count, 0, {});
}

void ParticleEffect::Stop(bool withChildren) {
  if (!withChildren) {
    emitting_ = false;
    return;
  }
  for (auto* e : GetNode()->GetComponentsInChildren<ParticleEffect>(true)) e->emitting_ = false;
}

void ParticleEffect::Clear(bool withChildren) {
  if (!withChildren) {
    particles_.clear();
    return;
  }
  for (auto* e : GetNode()->GetComponentsInChildren<ParticleEffect>(true)) e->particles_.clear();
}

// ------------------------------------------------------------------ simulation

Vector3 ParticleEffect::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : GetNode()->TransformPoint(p.position);
}

float ParticleEffect::WorldScale() const {
  Vector3 s = GetNode()->LossyScale();
  return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3.0f;
}

void ParticleBillboard::Corners(Vector3 right, Vector3 up, Vector3 out[4]) const {
  float a = rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  // The quad's own axes, turned in the view plane.
  Vector3 across = (right * c + up * s) * (size * width * 0.5f);
  Vector3 along = (up * c - right * s) * (size * aspect * 0.5f);
  out[0] = position - across - along;
  out[1] = position + across - along;
  out[2] = position + across + along;
  out[3] = position - across + along;
}

void ParticleEffect::CollectBillboards(std::vector<ParticleBillboard>& out) const {
  if (particles_.empty()) return;
  Matrix4 toWorld = GetNode()->LocalToWorldMatrix();
  // Local particles grow and shrink with the node as it is now; world ones keep the size they were born with.
  float scale = worldSpace ? 1.0f : WorldScale();
  for (auto& p : particles_) {
    float size = p.size * scale;
    // A flame scaled to nothing must not leave dots on screen.
    if (!(size > 0)) continue;
    ParticleBillboard b{worldSpace ? p.position : toWorld.MultiplyPoint(p.position), size, p.color};
    b.rotation = p.rotation;
    b.aspect = aspect;
    // A flake seen edge-on still shows a sliver, as paper does.
    if (tumbleSpeed != 0) {
      float facing = std::cos(p.tumble * Mathf::Deg2Rad);
      b.width = std::max(0.15f, std::fabs(facing));
      // Paper catches the light face-on and darkens as it turns away; its back is a little duller.
      float shade = (0.55f + 0.45f * std::fabs(facing)) * (facing < 0 ? 0.85f : 1.0f);
      b.color.r *= shade;
      b.color.g *= shade;
      b.color.b *= shade;
    }
    out.push_back(b);
  }
}

void ParticleEffect::EmitAged(int count, float age, Vector3 gravityStep) {
  Node* node = GetNode();
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos, dir;
    switch (shape) {
      case ParticleShape::Point: dir = RandomUnit(random_); break;
      case ParticleShape::Sphere: {
        Vector3 u = RandomUnit(random_);
        pos = u * (shapeRadius * std::cbrt(random_.Value()));
        dir = u;
        break;
      }
      case ParticleShape::Cone: {
        float r = shapeRadius * std::sqrt(random_.Value());
        float a = random_.Range(0.0f, 2.0f * Mathf::PI);
        pos = {r * std::cos(a), r * std::sin(a), 0};
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
        float c = random_.Range(cosMax, 1.0f);
        float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
        dir = {s * std::cos(phi), s * std::sin(phi), c};
        break;
      }
    }
    Particle p;
    float speed = startSpeed;
    if (startSpeedMin > 0) speed = random_.Range(std::min(startSpeedMin, startSpeed), startSpeed);
    p.position = pos;
    p.velocity = dir * speed;
    if (worldSpace) {
      p.position = node->TransformPoint(pos);
      p.velocity = node->TransformDirection(dir) * speed;
    }
    // Local sizes are scaled when drawn; a world particle takes the node's scale at birth.
    p.size = worldSpace ? startSize * WorldScale() : startSize;
    p.baseColor = startColors.empty()
                      ? startColor
                      : startColors[static_cast<size_t>(random_.Range(0, static_cast<int>(startColors.size())))];
    p.color = p.baseColor;
    if (startRotation != 0) p.rotation = random_.Range(0.0f, startRotation);
    if (angularSpeed != 0) p.angularVelocity = random_.Range(-angularSpeed, angularSpeed);
    if (tumbleSpeed != 0) {
      p.tumble = random_.Range(0.0f, 360.0f);
      p.tumbleVelocity = random_.Range(tumbleSpeed * 0.5f, tumbleSpeed);
    }
    p.lifetime = startLifetime;
    if (age >= p.lifetime) continue;  // born and gone within this step
    // Catch up on the part of the step it already lived.
    p.velocity += gravityStep * age;
    p.position += p.velocity * age;
    p.rotation += p.angularVelocity * age;
    p.tumble += p.tumbleVelocity * age;
    p.age = age;
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0) dt = 0;
  Vector3 g{0, -kGravity * gravity, 0};
  if (!worldSpace && gravity != 0) g = GetNode()->InverseTransformDirection(g);
  // Exact for any step length, so a long frame slows a flake as much as many short ones.
  const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (auto& p : particles_) {
    p.velocity += g * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.tumble += p.tumbleVelocity * dt;
    p.age += dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](auto& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (emitting_) {
    const double cycle = std::max<double>(duration, kMinCycle);
    double elapsed = 0;  // of this step
    for (int guard = 0; guard < kMaxCyclesPerStep && emitting_; ++guard) {
      double step = std::min<double>(dt - elapsed, cycle - cycleTime_);
      for (auto& b : bursts)
        if (b.time >= cycleTime_ && b.time < cycleTime_ + step)
          EmitAged(b.count, static_cast<float>(dt - (elapsed + (b.time - cycleTime_))), g);
      emitCarry_ += emissionRate * step;
      // The small allowance keeps 60 steps of 10/60 from summing to 9.999...
      int n = static_cast<int>(std::floor(emitCarry_ + 1e-6));
      if (n > 0) {
        emitCarry_ -= n;
        for (int i = 0; i < n; ++i) EmitAged(1, static_cast<float>(dt - (elapsed + step * (i + 1) / n)), g);
      }
      cycleTime_ += step;
      elapsed += step;
      if (cycleTime_ >= cycle - 1e-9) {
        if (loop) cycleTime_ = 0;
        else emitting_ = false;
      }
      if (elapsed >= dt) break;
    }
  }

  float fade = 1.0f - endAlpha;
  for (auto& p : particles_) {
    // A single start colour stays live, so an effect recoloured while playing shows it at once.
    p.color = startColors.empty() ? startColor : p.baseColor;
    if (fade != 0) p.color.a *= 1.0f - fade * Mathf::Clamp01(p.age / p.lifetime);
  }
  if (!emitting_ && particles_.empty() && stopPending_) Finish();
}

void ParticleEffect::Finish() {
  stopPending_ = false;
  Node* node = GetNode();
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: node->SetActive(false); break;
    case ParticleStopAction::Destroy: Engine::Current().Destroy(node); break;
    case ParticleStopAction::Callback: {
      // A receiver may switch the node off or add components: call a copy.
      std::vector<Ptr<Component>> comps;
      for (auto& c : node->Components()) comps.emplace_back(c.get());
      for (auto& c : comps)
        if (c) c->SendParticleSystemStopped();
      break;
    }
  }
}

// ------------------------------------------------------------------ lifecycle

void ParticleEffect::OnEnable() {
  ParticleWorld::Get().Register(this);
  if (playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() {
  if (auto* w = ParticleWorld::Find()) w->Unregister(this);
  particles_.clear();
  emitting_ = false;
  stopPending_ = false;
}

void ParticleEffect::Validate(ValidationReport& report) const {
  if (duration <= 0) report.Fault(GetNode(), "ParticleEffect duration must be more than 0 seconds");
  if (startLifetime <= 0) report.Fault(GetNode(), "ParticleEffect startLifetime must be more than 0 seconds");
  if (emissionRate < 0) report.Fault(GetNode(), "ParticleEffect emissionRate must not be negative");
  if (drag < 0) report.Fault(GetNode(), "ParticleEffect drag must not be negative");
  if (aspect <= 0) report.Fault(GetNode(), "ParticleEffect aspect must be more than 0");
  if (maxParticles < 0) report.Fault(GetNode(), "ParticleEffect maxParticles must not be negative");
  for (size_t i = 0; i < bursts.size(); ++i)
    if (bursts[i].time < 0 || bursts[i].time >= duration || bursts[i].count < 0)
      report.Fault(GetNode(), "ParticleEffect bursts[" + std::to_string(i) +
                                  "] must have a time within the cycle and a count of 0 or more");
}

HF_REGISTER_COMPONENT(ParticleEffect)

}  // namespace hf
