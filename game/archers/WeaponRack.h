// Deals each archer of a duel its weapon for the match from the weapon table, at random, so
// that over a few matches a player meets every kind of throw.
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
