// Whether the mode chosen in the menu has an enemy: every mode but the bird hunt does.
#pragma once

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"

namespace fletch {

class GameModeController : public Behaviour {
  FLETCH_COMPONENT(GameModeController)
 public:
  // Reads "GAMEMODE" at every call (0 when absent); true unless it is 2. Never cached: the
  // menu can change it between two calls.
  static bool isEnemyRequired();
  // The mode stored under "GAMEMODE"; none when the key is absent.
  static GameMode storedMode();
  // Stores the mode the menu chose.
  static void storeMode(GameMode mode);
};

}  // namespace fletch
