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
  // A float in [a, b], both ends possible.
  float range(float a, float b);
  // A float in [0, 1], both ends possible.
  float value() { return range(0.0f, 1.0f); }
  // A normally distributed float: `mean` plus `sigma` standard deviations (sigma >= 0).
  // Our own mapping, like the ranges: std::normal_distribution differs between libraries.
  float normal(float mean, float sigma);

 private:
  std::mt19937_64 gen_;
};

}  // namespace fletch
