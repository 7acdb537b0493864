/*
 * Draws one weapon template for each archer when the scene's rack awakes and writes it to that
 * archer's arrow field; nothing here draws again later.
 */
#include "game/match/WeaponRack.h"

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(WeaponRack);

namespace {
TemplateRef pick(const std::vector<TemplateRef>& list, const char* which) {
  // Naming the empty list in the error points to the scene field to fill, and stops before
  // indexing nothing.
  if (list.empty()) throw ScriptError(std::string("WeaponRack.") + which + " is empty");
  return list[size_t(engine().random().range(0, int(list.size())))];
}
}  // namespace

void WeaponRack::declareFields(Fields& f) {
  f.add("playerWeapons", playerWeapons, Fields::Required);
  f.add("enemyWeapons", enemyWeapons, Fields::Required);
  f.add("player", player, Fields::Required);
  f.add("enemy", enemy, Fields::Required);
}

void WeaponRack::awake() {
  player->need<PlayerController>().arrow = pick(playerWeapons, "playerWeapons");
  enemy->need<EnemyController>().arrow = pick(enemyWeapons, "enemyWeapons");
}

}  // namespace fletch
