// Seeded randomness for scattered details. mt19937's sequence is fixed by the standard (the
// library's distributions are not), so the same seed draws the same picture everywhere.
#pragma once

#include <random>

namespace make_pictures {

class Dice {
 public:
  explicit Dice(unsigned seed) : rng_(seed) {}
  // Uniform in [lo, hi).
  float operator()(float lo, float hi) { return lo + (hi - lo) * float(rng_() / 4294967296.0); }

 private:
  std::mt19937 rng_;
};

}  // namespace make_pictures
