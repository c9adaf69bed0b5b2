#include "engine/particles/ParticleWorld.h"

#include <algorithm>

namespace hf {

ParticleWorld& ParticleWorld::Get() {
  Engine& e = Engine::Current();
  if (auto* w = e.GetService<ParticleWorld>()) return *w;
  return *e.AddService(std::make_unique<ParticleWorld>());
}

ParticleWorld* ParticleWorld::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<ParticleWorld>() : nullptr;
}

ParticleWorld::ParticleWorld() {
  // Follow the run's seed without drawing from the game's own stream: a copy of the
  // generator gives the same number on every run with that seed.
  std::mt19937_64 copy = Engine::Current().GetRandom().Generator();
  stream_.Seed(copy() ^ 0x9E3779B97F4A7C15ull);
}

void ParticleWorld::Register(ParticleEffect* e) {
  if (std::find(effects_.begin(), effects_.end(), e) == effects_.end()) effects_.push_back(e);
}

void ParticleWorld::Unregister(ParticleEffect* e) {
  effects_.erase(std::remove(effects_.begin(), effects_.end(), e), effects_.end());
}

uint64_t ParticleWorld::NextSeed() { return stream_.Generator()(); }

void ParticleWorld::CollectBillboards(std::vector<ParticleBillboard>& out) const {
  for (auto* e : effects_) e->CollectBillboards(out);
}

void ParticleWorld::LateStep(float dt, float unscaledDt) {
  // A stop action may switch effects off (or on): walk a copy, skip those gone meanwhile.
  std::vector<ParticleEffect*> snapshot = effects_;
  for (auto* e : snapshot) {
    if (std::find(effects_.begin(), effects_.end(), e) == effects_.end()) continue;
    e->Simulate(e->unscaledTime ? unscaledDt : dt);
  }
}

}  // namespace hf
