#include "game/archers/Difficulty.h"

#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"

namespace fletch {

Difficulty::Level Difficulty::stored() {
  int value = engine().prefs().getInt(keys::EnemySkill, 0);
  // A store from before the choice existed, or edited by hand, plays the gentlest rival.
  if (value < 0 || value >= kLevels) return Level::easy;
  return Level(value);
}

void Difficulty::store(Level level) {
  engine().prefs().setInt(keys::EnemySkill, int(level));
}

const char* Difficulty::label(Level level) {
  switch (level) {
    case Level::easy:
      return "EASY";
    case Level::normal:
      return "NORMAL";
    case Level::hard:
      return "HARD";
    case Level::Robinhood:
      return "ROBINHOOD";
  }
  return "EASY";
}

}  // namespace fletch
