// Deals each archer of a duel its weapon for the match, at random from the scene's lists, so
// that over a few matches a player meets every kind of throw.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class WeaponRack : public Behaviour {
  FLETCH_COMPONENT(WeaponRack)
 public:
  void declareFields(Fields& f) override;
  void awake() override;

  std::vector<TemplateRef> playerWeapons;
  std::vector<TemplateRef> enemyWeapons;
  Ref<GameObject> player;
  Ref<GameObject> enemy;
};

}  // namespace fletch
