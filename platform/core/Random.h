// The one shared random source of a run. Seeded, so a run can be replayed exactly.
#pragma once

#include <cstdint>
#include <random>

namespace fletch {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // An integer in [a, b): never b. Returns a when the range is empty.
  int range(int a, int b);
  // A float in [a, b], both ends possible. It is a + (b - a) * step / kFloatSteps for a whole
  // `step` from 0 to kFloatSteps, which `step` (when given) receives, so that the same number
  // can be made again from it (at()).
  float range(float a, float b, uint32_t* step = nullptr);
  static constexpr uint32_t kFloatSteps = 1u << 24;
  // The float that range(a, b) gives when it draws `step` (0 to kFloatSteps).
  static float at(float a, float b, uint32_t step);
  // A float in [0, 1], both ends possible.
  float value() { return range(0.0f, 1.0f); }
  // A normally distributed float: `mean` plus `sigma` standard deviations (sigma >= 0).
  // Our own mapping, like the ranges: std::normal_distribution differs between libraries.
  float normal(float mean, float sigma);

 private:
  std::mt19937_64 gen_;
};

}  // namespace fletch
