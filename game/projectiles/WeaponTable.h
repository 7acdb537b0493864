// The weapon table: one row per weapon kind, in the order of the kinds' stored values. Each row
// says how hard the weapon hits (read from MasterWeaponManager, which holds the damage values),
// how it turns in flight, whether a press sets it off, the tag its templates carry (the hit
// rules pin and explode by that tag), its templates for the player and for the rival, its
// picture and its price in the armoury. Flight, hit resolution, the weapon rack and the armoury
// all read it, so a kind is added in one place.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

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

  // One kind; written with designated initialisers, what a row leaves out is 0 or false.
  struct Row {
    Kind kind;
    const char* name;   // as scene files give `arrowType` ("Arrow")
    const char* label;  // as the armoury shows it
    const int* damageSource;
    Flight flight = Flight::alongPath;
    float spinSpeed = 0;  // degrees per second, for Flight::spin
    bool setOffByPress = false;
    const char* tag;  // its templates' tag: a template tagged otherwise is a load error
    const char* playerTemplate;
    const char* rivalTemplate;
    const char* picture;
    int price = 0;  // coins; 0 for the weapon every player owns

    int damage() const { return *damageSource; }
    // What a direct hit on an archer takes off: the damage, and for a bomb, which goes off
    // where it strikes, its blast as well.
    int directHit() const;
    // The kind's stored value (in "EquippedWeapon" and as its bit of "UnlockedWeapons").
    int storedValue() const { return int(kind); }
  };

  // Every row, by stored value. A sixth kind makes the table's array (WeaponTable.cpp) one
  // longer.
  static std::span<const Row> rows();
  // The kinds' names by stored value, as scene files give them.
  static std::vector<std::string> names();
  // The row of a kind, or null for a value outside the table.
  static const Row* find(Kind kind);
  // The row of a stored value, or null when none has it.
  static const Row* atStoredValue(int value);
  // The row of the weapon every player owns from the start.
  static const Row& freeWeapon();
};

}  // namespace fletch
