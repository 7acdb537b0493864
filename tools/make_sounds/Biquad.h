// A second-order filter (the usual audio "cookbook" forms), run sample by sample so that its
// centre can sweep while a sound plays.
#pragma once

namespace make_sounds {

class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  // `hz`: corner or centre frequency; `q`: sharpness (0.7 smooth, 5 to 10 a narrow resonance).
  Biquad(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }
  // Moves the filter without clearing its state (for sweeps).
  void tune(double hz, double q);
  // Filters one sample.
  float operator()(float x);

 private:
  Kind kind_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace make_sounds
