#include "game/projectiles/WeaponTable.h"

#include <array>
#include <string>
#include <vector>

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
constexpr std::array<WeaponTable::Row, 5> kRows{{
    {.kind = Kind::Arrow,
     .name = "Arrow",
     .label = "ARROW",
     .damageSource = &MWM::arrowDamage,
     .flight = Flight::alongPath,
     .tag = tags::arrow,
     .playerTemplate = "templates/arrow.json",
     .rivalTemplate = "templates/rival/arrow.json",
     .picture = "textures/arrow.png",
     .price = 0},
    {.kind = Kind::Grenade,
     .name = "Grenade",
     .label = "GRENADE",
     .damageSource = &MWM::grenadeDamage,
     .flight = Flight::free,
     .tag = tags::bomb,
     .playerTemplate = "templates/grenade.json",
     .rivalTemplate = "templates/rival/grenade.json",
     .picture = "textures/grenade.png",
     .price = 750},
    {.kind = Kind::Sword,
     .name = "Sword",
     .label = "SWORD",
     .damageSource = &MWM::swordDamage,
     .flight = Flight::free,
     .tag = tags::arrow,
     .playerTemplate = "templates/sword.json",
     .rivalTemplate = "templates/rival/sword.json",
     .picture = "textures/sword.png",
     .price = 1100},
    {.kind = Kind::Axe,
     .name = "Axe",
     .label = "AXE",
     .damageSource = &MWM::axeDamage,
     .flight = Flight::spin,
     .spinSpeed = 500,
     .tag = tags::axe,
     .playerTemplate = "templates/axe.json",
     .rivalTemplate = "templates/rival/axe.json",
     .picture = "textures/axe.png",
     .price = 600},
    {.kind = Kind::Bomb,
     .name = "Bomb",
     .label = "BOMB",
     .damageSource = &MWM::bombDamage,
     .flight = Flight::spin,
     .spinSpeed = 150,
     .setOffByPress = true,
     .tag = tags::bomb,
     .playerTemplate = "templates/bomb.json",
     .rivalTemplate = "templates/rival/bomb.json",
     .picture = "textures/bomb.png",
     .price = 900},
}};
// The table holds every kind, each at its stored value.
static_assert([] {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (int(kRows[i].kind) != int(i)) return false;
  return true;
}());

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

std::vector<std::string> WeaponTable::names() {
  std::vector<std::string> out;
  for (const Row& row : kRows) out.push_back(row.name);
  return out;
}

const WeaponTable::Row& WeaponTable::freeWeapon() {
  return kRows[0];
}

}  // namespace fletch
