#pragma once
// Seeded random numbers for the game (environment kinds, light flicker): the same seed and the
// same inputs replay the same run.

#include <cstdint>
#include <random>

namespace engine {

/// A seeded generator; one per world.
class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : rng_(seed) {}
  void seed(std::uint32_t seed) { rng_.seed(seed); }
  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max); min when the range is empty.
  float range(float min, float max);

 private:
  std::mt19937 rng_;
};

}  // namespace engine
