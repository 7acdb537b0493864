// The weapon table: damage per weapon kind, and the bomb's explosion damage and radius.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class MasterWeaponManager : public Behaviour {
  FLETCH_COMPONENT(MasterWeaponManager)
 public:
  static inline const int arrowDamage = 25;
  static inline const int axeDamage = 30;
  static inline const int bombDamage = 20;
  static inline const int bombExplosionDamage = 40;
  static inline const float bombExplosionRadius = 3;  // world units
  static inline const int grenadeDamage = 35;
  static inline const int swordDamage = 50;
};

}  // namespace fletch
