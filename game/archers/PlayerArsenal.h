// The weapons the player owns and the one they throw, as the store keeps them: a bit set of
// owned kinds under "UnlockedWeapons" and a kind's stored value under "EquippedWeapon". The
// arrow is always owned; a choice that is absent, out of range or not owned is the arrow.
#pragma once

#include "game/projectiles/WeaponTable.h"

namespace fletch {

class Prefs;

class PlayerArsenal {
 public:
  // Whether the player owns the weapon of `row`.
  static bool owns(const Prefs& prefs, const WeaponTable::Row& row);
  // The weapon the player throws in a duel.
  static const WeaponTable::Row& equipped(const Prefs& prefs);
  // The cheapest weapon the player does not own yet, or null when every one is theirs.
  static const WeaponTable::Row* cheapestNotOwned(const Prefs& prefs);
  // Chooses the weapon of `row` for the duels to come; false (and nothing stored) when the
  // player does not own it.
  static bool equip(Prefs& prefs, const WeaponTable::Row& row);
};

}  // namespace fletch
