#pragma once
// The one seedable random source of the run.

#include <cstdint>
#include <random>

namespace hf {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 5489u) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& Generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

/// Static view of the current engine's random source.
struct Random {
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();
  static void InitState(uint64_t seed);
};

}  // namespace hf
