// Arms the archers of a duel from the weapon table: the player with the weapon equipped in the
// armoury, the rival with one at random for the match, so that over a few matches a player
// meets every kind of throw.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class WeaponRack : public Behaviour {
  FLETCH_COMPONENT(WeaponRack)
 public:
  void declareFields(Fields& f) override;
  void awake() override;

  // The template at a path of the weapon table (read once per run).
  static TemplateRef weaponTemplate(const std::string& path);

  Ref<GameObject> player;
  Ref<GameObject> enemy;
};

}  // namespace fletch
