// The duel's difficulty on the HUD ("EASY" .. "ROBINHOOD", after "DAILY" or "BEAT 4" in a daily
// or a challenge), so the player knows which rival the coming fight is against. Set once at
// creation: the level cannot change during a match.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class DifficultyLabel : public Behaviour {
  FLETCH_COMPONENT(DifficultyLabel)
 public:
  void awake() override;
};

}  // namespace fletch
