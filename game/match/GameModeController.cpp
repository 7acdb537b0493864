#include "game/match/GameModeController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(GameModeController);

bool GameModeController::isEnemyRequired() {
  return storedMode() != GameMode::birdHunt;
}

GameMode GameModeController::storedMode() {
  // Any 32-bit value is a valid GameMode: a store edited by hand reads as a mode with an enemy.
  return GameMode(engine().prefs().getInt(keys::GAMEMODE, 0));
}

void GameModeController::storeMode(GameMode mode) {
  engine().prefs().setInt(keys::GAMEMODE, std::int32_t(mode));
}

void GameModeController::storeModeOfScene(const std::string& sceneName) {
  if (engine().prefs().hasKey(keys::GAMEMODE)) return;
  if (sceneName == scenes::Game) storeMode(GameMode::duel);
  if (sceneName == scenes::BirdHunt) storeMode(GameMode::birdHunt);
}

}  // namespace fletch
