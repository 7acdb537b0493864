// The game's clock: normal speed and a 2 ms physics step. The menu and each match scene's
// pause controller set them on creation, so a scene loaded from a paused one runs again.
#pragma once

#include "platform/core/GameTime.h"

namespace fletch {

struct TimeDefaults {
  static constexpr float kTimeScale = 1;
  // Seconds per physics step: small enough that a fast arrow cannot pass through a thin zone.
  static constexpr float kFixedStep = 0.002f;

  static void apply(GameTime& time) {
    time.setTimeScale(kTimeScale);
    time.setFixedDeltaTime(kFixedStep);
  }
};

}  // namespace fletch
