// Whether the mode chosen in the menu has an enemy: every mode but the bird hunt does.
#pragma once

#include <string>

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"

namespace fletch {

class GameModeController : public Behaviour {
  FLETCH_COMPONENT(GameModeController)
 public:
  // Reads "GAMEMODE" as the store holds it at this call (0 when absent); true unless it is 2.
  // The menu can change it between two calls: the value read is kept only until the store
  // changes.
  static bool isEnemyRequired();
  // The mode stored under "GAMEMODE"; none when the key is absent.
  static GameMode storedMode();
  // Stores the mode the menu chose.
  static void storeMode(GameMode mode);
  // A match scene started without the menu (from the command line, the headless demo): when
  // no mode is stored yet, stores the one `sceneName` plays, so the duel shows the rival's
  // face. Nothing for other scenes, or when the store holds a mode already.
  static void storeModeOfScene(const std::string& sceneName);
};

}  // namespace fletch
