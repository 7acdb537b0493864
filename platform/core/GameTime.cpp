/*
 * Caps a frame's real time, so 0.5 s counts as 0.1, before scaling it and advancing both clocks.
 */
#include "platform/core/GameTime.h"

#include <algorithm>

namespace fletch {

void GameTime::advance(double realSeconds) {
  unscaledDeltaTime_ = float(std::clamp(realSeconds, 0.0, double(kMaxFrameTime)));
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  clock_ += deltaTime_;
  unscaledClock_ += unscaledDeltaTime_;
}

}  // namespace fletch
