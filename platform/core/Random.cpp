#include "platform/core/Random.h"

namespace fletch {

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Own mapping rather than std::uniform_int_distribution, whose output differs between
  // standard libraries: a seed must give the same match everywhere.
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  return int(int64_t(a) + int64_t(gen_() % span));
}

float Random::range(float a, float b) {
  // 2^24 + 1 steps so that both ends can come out.
  constexpr uint64_t steps = (1u << 24);
  double u = double(gen_() % (steps + 1)) / double(steps);
  return float(a + (double(b) - a) * u);
}

}  // namespace fletch
