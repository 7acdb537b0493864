#include "game/match/GameModeController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(GameModeController);

bool GameModeController::isEnemyRequired() {
  return storedMode() != GameMode::birdHunt;
}

GameMode GameModeController::storedMode() {
  // Many scripts ask every frame; the store says when a value may have changed.
  static uint64_t readAt = 0;
  static GameMode mode{};
  const Prefs& prefs = engine().prefs();
  if (prefs.valuesStamp() != readAt) {
    // Any 32-bit value is a valid GameMode: a store edited by hand reads as a mode with an
    // enemy.
    mode = GameMode(prefs.getInt(keys::GAMEMODE, 0));
    readAt = prefs.valuesStamp();
  }
  return mode;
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
