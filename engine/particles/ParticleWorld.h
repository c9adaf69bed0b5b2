#pragma once
// Steps every enabled particle effect once per frame in the late step, and lists
// them for the renderer.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEffect.h"

namespace hf {

class ParticleWorld final : public EngineService {
 public:
  /// The current engine's particle world, added on first use.
  static ParticleWorld& Get();
  static ParticleWorld* Find();

  ParticleWorld();

  void Register(ParticleEffect* e);
  void Unregister(ParticleEffect* e);
  /// Enabled effects, in the order they were enabled; valid until the next step.
  const std::vector<ParticleEffect*>& Effects() const { return effects_; }
  /// Billboards of every live particle of every enabled effect.
  void CollectBillboards(std::vector<ParticleBillboard>& out) const;
  /// A seed for one play of one effect.
  uint64_t NextSeed();

  void LateStep(float dt, float unscaledDt) override;

 private:
  std::vector<ParticleEffect*> effects_;
  RandomSource stream_;
};

}  // namespace hf
