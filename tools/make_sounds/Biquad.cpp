/*
 * Turns a frequency and sharpness into five normalised coefficients, then computes each output
 * from the current sample and the last two inputs and outputs.
 */
#include "tools/make_sounds/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/make_sounds/Wave.h"

namespace make_sounds {

void Biquad::tune(double hz, double q) {
  // Keeps w at or below 0.9 pi, so sin(w) stays positive; q must be positive too.
  hz = std::clamp(hz, 10.0, Wave::kRate * 0.45);
  const double w = 2 * std::numbers::pi * hz / Wave::kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  switch (kind_) {
    case Kind::LowPass:
      b0_ = (1 - c) / 2;
      b1_ = 1 - c;
      b2_ = (1 - c) / 2;
      break;
    case Kind::HighPass:
      b0_ = (1 + c) / 2;
      b1_ = -(1 + c);
      b2_ = (1 + c) / 2;
      break;
    case Kind::BandPass:  // peak gain 1 at the centre
      b0_ = alpha;
      b1_ = 0;
      b2_ = -alpha;
      break;
  }
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::operator()(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values shift first, before they are overwritten.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

}  // namespace make_sounds
