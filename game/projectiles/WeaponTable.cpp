#include "game/projectiles/WeaponTable.h"

#include <array>

#include "game/match/GameNames.h"
#include "game/projectiles/MasterWeaponManager.h"

namespace fletch {

namespace {

using Kind = WeaponTable::Kind;
using Flight = WeaponTable::Flight;
using MWM = MasterWeaponManager;

// Prices: a duel pays 75 to 600 coins for its throws, time and result; seeded bot duels with the
// arrow earn 276 on average (190 lost, 319 won), so each weapon costs two to four matches of
// saving.
const std::array<WeaponTable::Row, 5> kRows{{
    {Kind::Arrow, "ARROW", &MWM::arrowDamage, Flight::alongPath, 0, false, tags::arrow,
     "templates/arrow.json", "templates/rival/arrow.json", "textures/arrow.png", 0},
    {Kind::Grenade, "GRENADE", &MWM::grenadeDamage, Flight::free, 0, false, tags::bomb,
     "templates/grenade.json", "templates/rival/grenade.json", "textures/grenade.png", 750},
    {Kind::Sword, "SWORD", &MWM::swordDamage, Flight::free, 0, false, tags::arrow,
     "templates/sword.json", "templates/rival/sword.json", "textures/sword.png", 1100},
    {Kind::Axe, "AXE", &MWM::axeDamage, Flight::spin, 500, false, tags::axe, "templates/axe.json",
     "templates/rival/axe.json", "textures/axe.png", 600},
    {Kind::Bomb, "BOMB", &MWM::bombDamage, Flight::spin, 150, true, tags::bomb,
     "templates/bomb.json", "templates/rival/bomb.json", "textures/bomb.png", 900},
}};

}  // namespace

int WeaponTable::Row::directHit() const {
  return damage() + (setOffByPress ? MWM::bombExplosionDamage : 0);
}

std::span<const WeaponTable::Row> WeaponTable::rows() {
  return kRows;
}

const WeaponTable::Row* WeaponTable::atStoredValue(int value) {
  if (value < 0 || value >= int(kRows.size())) return nullptr;
  return &kRows[size_t(value)];
}

const WeaponTable::Row* WeaponTable::find(Kind kind) {
  return atStoredValue(int(kind));
}

const WeaponTable::Row& WeaponTable::freeWeapon() {
  return kRows[0];
}

}  // namespace fletch
