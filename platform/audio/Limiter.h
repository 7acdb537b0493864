// The last stage of the mix: raises the summed sound by a make-up gain and keeps every sample
// under a ceiling below full scale, so that overlapping sounds are turned down for a moment
// instead of clipping. It looks a few milliseconds ahead: the gain has already come down
// smoothly when a peak arrives, and comes back up slowly after it, so the ear hears a louder
// moment, not a crackle. Plain C++ on 16-bit interleaved samples; the mixer calls it on its
// own thread, and tests call it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fletch {

class Limiter {
 public:
  struct Settings {
    int rate = 44100;          // frames a second
    int channels = 2;          // interleaved; one gain for all, so the stereo image holds
    float makeUp = 1;          // gain before limiting (the mix enters the bus turned down)
    float ceiling = 0.89f;     // the loudest sample out, of full scale (0.89: -1 dBFS)
    double lookAhead = 0.003;  // seconds: how long before a peak the gain starts to fall
    double release = 0.12;     // seconds: time constant of the gain's return
  };

  explicit Limiter(const Settings& settings);

  // Limits `count` samples (count / channels frames) in place. The output is the input of
  // `latencyFrames()` frames ago: the delay is what lets the gain fall before a peak.
  void process(int16_t* samples, size_t count);
  int latencyFrames() const { return int(window_) - 1; }
  // How far the gain is down now (1: not at all), for tests and the bench.
  float gain() const { return float(smoothed_); }
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  size_t window_;  // look-ahead in frames
  double releaseStep_;
  // Delay line of the frames awaiting output, after make-up gain.
  std::vector<float> delay_;
  // The lowest gain any frame in the window needs: a queue of (frame, gain) with rising gains.
  struct Need {
    uint64_t frame;
    float gain;
  };
  std::vector<Need> needs_;
  size_t needsHead_ = 0, needsSize_ = 0;
  uint64_t frame_ = 0;
  // The held gain with its slow return, then its average over the window: the average of
  // values all at or below a peak's need is at or below it when that peak comes out.
  double held_ = 1;
  std::vector<double> recent_;
  size_t recentAt_ = 0;
  double recentSum_;
  double smoothed_ = 1;
};

}  // namespace fletch
