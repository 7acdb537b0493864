#include "game/match/GameModeController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace fletch {

FLETCH_REGISTER(GameModeController);

bool GameModeController::isEnemyRequired() {
  return engine().prefs().getInt("GAMEMODE", 0) != 2;
}

}  // namespace fletch
