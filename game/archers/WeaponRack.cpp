#include "game/archers/WeaponRack.h"

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerArsenal.h"
#include "game/archers/PlayerController.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameModeController.h"
#include "game/projectiles/WeaponTable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(WeaponRack);

namespace {
const WeaponTable::Row& pick() {
  auto rows = WeaponTable::rows();
  // The upper bound is taken to be exclusive, which keeps the index below the row count; the table
  // must have at least one row.
  return rows[size_t(engine().random().range(0, int(rows.size())))];
}
}  // namespace

void WeaponRack::declareFields(Fields& f) {
  f.add("player", player, Fields::Required);
  f.add("enemy", enemy, Fields::Required);
}

TemplateRef WeaponRack::weaponTemplate(const std::string& path) {
  return TemplateRef{engine().loader().loadTemplate(path)};
}

void WeaponRack::awake() {
  // The daily and the challenge are the same for everyone: both archers throw the arrow.
  bool arrows = ChosenDuel::arrowsOnly();
  const WeaponTable::Row& mine =
      arrows ? WeaponTable::freeWeapon() : PlayerArsenal::equipped(engine().prefs());
  // Two players both throw the left player's weapon.
  bool friends = GameModeController::storedMode() == GameMode::friends;
  const WeaponTable::Row& theirs = arrows ? WeaponTable::freeWeapon() : friends ? mine : pick();
  player->need<PlayerController>().arrow = weaponTemplate(mine.playerTemplate);
  enemy->need<EnemyController>().arrow = weaponTemplate(theirs.rivalTemplate);
}

}  // namespace fletch
