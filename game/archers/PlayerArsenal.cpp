#include "game/archers/PlayerArsenal.h"

#include <cstdint>

#include "game/match/GameNames.h"
#include "platform/prefs/Prefs.h"

namespace fletch {

bool PlayerArsenal::owns(const Prefs& prefs, const WeaponTable::Row& row) {
  // Compared by address, so the row must be the table's own and not a copy.
  if (&row == &WeaponTable::freeWeapon()) return true;
  int bit = row.storedValue();
  // Shifting a 32-bit number by a negative count or by 32 and more is undefined.
  if (bit < 0 || bit > 31) return false;
  uint32_t bits = uint32_t(prefs.getInt(keys::UnlockedWeapons, 0));
  // One bit per stored value: a number of 5 (binary 101) unlocks the weapons stored as 0 and 2.
  return (bits >> bit) & 1u;
}

const WeaponTable::Row& PlayerArsenal::equipped(const Prefs& prefs) {
  const WeaponTable::Row* row = WeaponTable::atStoredValue(
      prefs.getInt(keys::EquippedWeapon, WeaponTable::freeWeapon().storedValue()));
  if (!row || !owns(prefs, *row)) return WeaponTable::freeWeapon();
  return *row;
}

const WeaponTable::Row* PlayerArsenal::cheapestNotOwned(const Prefs& prefs) {
  const WeaponTable::Row* cheapest = nullptr;
  for (const auto& row : WeaponTable::rows())
    if (!owns(prefs, row) && (!cheapest || row.price < cheapest->price)) cheapest = &row;
  return cheapest;
}

bool PlayerArsenal::equip(Prefs& prefs, const WeaponTable::Row& row) {
  if (!owns(prefs, row)) return false;
  prefs.setInt(keys::EquippedWeapon, row.storedValue());
  return true;
}

}  // namespace fletch
