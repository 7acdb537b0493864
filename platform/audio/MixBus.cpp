#include "platform/audio/MixBus.h"

#include <algorithm>
#include <cmath>

namespace fletch {

namespace {
Limiter::Settings limiterFor(int rate, int channels) {
  Limiter::Settings s;
  s.rate = rate;
  s.channels = channels;
  s.makeUp = MixBus::kMakeUp;
  s.ceiling = MixBus::kCeiling;
  return s;
}

double stepFor(double seconds, int rate) {
  return 1 - std::exp(-1.0 / (seconds * rate));
}
}  // namespace

MixBus::MixBus(int rate, int channels, int channelSlots)
    : channels_(std::max(1, channels)),
      attackStep_(stepFor(kDuckAttack, std::max(1, rate))),
      releaseStep_(stepFor(kDuckRelease, std::max(1, rate))),
      duckLevel_(size_t(std::max(0, channelSlots)), 1.0f),
      limiter_(limiterFor(rate, channels)) {}

void MixBus::startMusic(int channel) {
  if (channel >= 0 && size_t(channel) < duckLevel_.size())
    duckLevel_[size_t(channel)] = duckTarget_.load();
}

void MixBus::duck(int channel, int16_t* samples, size_t count) {
  if (channel < 0 || size_t(channel) >= duckLevel_.size()) return;
  const float target = duckTarget_.load();
  double level = duckLevel_[size_t(channel)];
  const double step = target < level ? attackStep_ : releaseStep_;
  const size_t channels = size_t(channels_);
  for (size_t at = 0; at + channels <= count; at += channels) {
    level += (target - level) * step;
    for (size_t c = 0; c < channels; ++c)
      samples[at + c] = int16_t(std::lround(double(samples[at + c]) * level));
  }
  duckLevel_[size_t(channel)] = float(level);
}

}  // namespace fletch
