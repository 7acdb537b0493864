#include "platform/core/Random.h"

#include <cmath>

namespace fletch {

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Own mapping rather than std::uniform_int_distribution, whose output differs between
  // standard libraries: a seed must give the same match everywhere.
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  return int(int64_t(a) + int64_t(gen_() % span));
}

float Random::range(float a, float b, uint32_t* step) {
  // 2^24 + 1 steps so that both ends can come out.
  uint32_t k = uint32_t(gen_() % (uint64_t(kFloatSteps) + 1));
  if (step) *step = k;
  return at(a, b, k);
}

float Random::at(float a, float b, uint32_t step) {
  double u = double(step) / double(kFloatSteps);
  return float(a + (double(b) - a) * u);
}

float Random::normal(float mean, float sigma) {
  // Marsaglia's polar method: only sqrt and log, which every C library we build with rounds
  // alike, and no sine or cosine, which they do not.
  auto unit = [this] { return double(gen_() >> 11) * 0x1.0p-53; };
  double u, v, s;
  do {
    u = 2.0 * unit() - 1.0;
    v = 2.0 * unit() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  return float(double(mean) + double(sigma) * u * std::sqrt(-2.0 * std::log(s) / s));
}

}  // namespace fletch
