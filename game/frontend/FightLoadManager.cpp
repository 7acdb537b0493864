#include "game/frontend/FightLoadManager.h"

#include "game/match/GameModeController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(FightLoadManager);

void FightLoadManager::declareFields(Fields& f) {
  f.add("playerIcon", playerIcon, Fields::Required);
  f.add("enemyIcon", enemyIcon, Fields::Required);
  f.add("availableHeadIcons", availableHeadIcons, Fields::Required);
}

void FightLoadManager::start() {
  gameMode = GameModeController::storedMode();
  playerIconID = 0;
  if (gameMode == GameMode::duel || gameMode == GameMode::birdHunt) enemyIconID = int(gameMode);
  // Two players: the right archer shows the rival's face, as in the duel.
  if (gameMode == GameMode::friends) enemyIconID = int(GameMode::duel);
  showIcon(playerIcon, playerIconID);
  showIcon(enemyIcon, enemyIconID);
}

void FightLoadManager::showIcon(const Ref<GameObject>& icon, int index) {
  if (index < 0 || index >= int(availableHeadIcons.size()))
    throw ScriptError("availableHeadIcons has no picture " + std::to_string(index) +
                      " (it needs the player's and one per mode)");
  icon->need<SpriteRenderer>().material().setMainTexture(availableHeadIcons[size_t(index)]);
}

}  // namespace fletch
