/*
 * Draws bounded numbers from a seedable generator; the static calls all share the current engine's
 * source, so InitState restarts their common sequence.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace hf {

int RandomSource::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, so hi - 1 keeps hi out: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(gen_);
}

float RandomSource::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  // Inclusive of both ends: draw on a fine integer grid.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  return lo + (hi - lo) * (static_cast<float>(d(gen_)) / static_cast<float>(kSteps));
}

int Random::Range(int lo, int hi) { return Engine::Current().GetRandom().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Engine::Current().GetRandom().Range(lo, hi); }
float Random::Value() { return Engine::Current().GetRandom().Value(); }
void Random::InitState(uint64_t seed) { Engine::Current().GetRandom().Seed(seed); }

}  // namespace hf
