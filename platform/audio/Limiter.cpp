#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace fletch {

Limiter::Limiter(const Settings& settings) : settings_(settings) {
  settings_.channels = std::max(1, settings_.channels);
  settings_.rate = std::max(1, settings_.rate);
  window_ = size_t(std::max(1L, std::lround(settings_.lookAhead * settings_.rate)));
  releaseStep_ = 1 - std::exp(-1.0 / (std::max(1e-4, settings_.release) * settings_.rate));
  delay_.assign(window_ * size_t(settings_.channels), 0.0f);
  needs_.resize(window_);
  recent_.assign(window_, 1.0);
  recentSum_ = double(window_);
}

void Limiter::process(int16_t* samples, size_t count) {
  const size_t channels = size_t(settings_.channels);
  const float ceiling = settings_.ceiling;
  for (size_t at = 0; at + channels <= count; at += channels, ++frame_) {
    // In: the frame after make-up gain, and the gain it needs to stay under the ceiling.
    float* slot = &delay_[(frame_ % window_) * channels];
    float loudest = 0;
    for (size_t c = 0; c < channels; ++c) {
      slot[c] = float(samples[at + c]) / 32768.0f * settings_.makeUp;
      loudest = std::max(loudest, std::abs(slot[c]));
    }
    float need = loudest > ceiling ? ceiling / loudest : 1.0f;

    // The lowest need of the last `window_` frames: drop the needs that left the window and
    // those that a lower need behind them hides, then queue this frame's.
    while (needsSize_ > 0 && needs_[needsHead_].frame + window_ <= frame_) {
      needsHead_ = (needsHead_ + 1) % window_;
      --needsSize_;
    }
    while (needsSize_ > 0 && needs_[(needsHead_ + needsSize_ - 1) % window_].gain >= need)
      --needsSize_;
    needs_[(needsHead_ + needsSize_) % window_] = {frame_, need};
    ++needsSize_;
    double hold = needs_[needsHead_].gain;

    // Down at once to the held need, back up slowly; then the window's average.
    held_ = std::min(hold, held_ + (1 - held_) * releaseStep_);
    recentSum_ += held_ - recent_[recentAt_];
    recent_[recentAt_] = held_;
    recentAt_ = (recentAt_ + 1) % window_;
    if (recentAt_ == 0) {
      // Summing afresh once a window keeps rounding from creeping into the running sum.
      recentSum_ = 0;
      for (double g : recent_) recentSum_ += g;
    }
    smoothed_ = recentSum_ / double(window_);

    // Out: the frame that entered window_ - 1 frames ago, under the gain computed for it.
    const float* out = &delay_[((frame_ + 1) % window_) * channels];
    for (size_t c = 0; c < channels; ++c) {
      // The clamp only catches rounding: the gain already holds the frame under the ceiling.
      float y = std::clamp(out[c] * float(smoothed_), -ceiling, ceiling);
      samples[at + c] = int16_t(std::lround(y * 32767.0f));
    }
  }
}

}  // namespace fletch
