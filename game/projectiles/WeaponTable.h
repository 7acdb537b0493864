// The weapon table: one row per weapon kind, in the order of the kinds' stored values. Each row
// says how hard the weapon hits (read from MasterWeaponManager, which holds the damage values),
// how it turns in flight, whether a press sets it off, the tag its templates carry (the hit
// rules pin and explode by that tag), its templates for the player and for the rival, its
// picture and its price in the armoury. Flight, hit resolution, the weapon rack and the armoury
// all read it, so a kind is added in one place.
#pragma once

#include <optional>
#include <span>

#include "game/projectiles/MainLauncherController.h"

namespace fletch {

class WeaponTable {
 public:
  using Kind = MainLauncherController::arrowTypes;

  // How a weapon turns while it flies.
  enum class Flight {
    alongPath,  // points along its velocity
    free,       // left to the physics engine
    spin,       // spins about z at `spinSpeed` degrees a second, by the scene clock
  };

  struct Row {
    Kind kind;
    const char* label;  // as the armoury shows it
    const int* damageSource;
    Flight flight;
    float spinSpeed;  // degrees per second, for Flight::spin
    bool setOffByPress;
    const char* tag;
    const char* playerTemplate;
    const char* rivalTemplate;
    const char* picture;
    int price;  // coins; 0 for the weapon every player owns

    int damage() const { return *damageSource; }
    // What a direct hit on an archer takes off: the damage, and for a bomb, which goes off
    // where it strikes, its blast as well.
    int directHit() const;
    // The kind's stored value (in "EquippedWeapon" and as its bit of "UnlockedWeapons").
    int storedValue() const { return int(kind); }
  };

  // Every row, by stored value.
  static std::span<const Row> rows();
  // The row of a kind, or null for a value outside the table.
  static const Row* find(Kind kind);
  // The row of a stored value, or null when none has it.
  static const Row* atStoredValue(int value);
  // The row of the weapon every player owns from the start.
  static const Row& freeWeapon();
};

}  // namespace fletch
