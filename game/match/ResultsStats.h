// The figures on the results panel beside the headline and the coins: in the duel the throws,
// the hits on the rival, the accuracy and the best hit; in the hunt the throws, the accuracy
// and "NEW BEST" when the stored best was beaten; under the coins, what they are for next (the
// cheapest weapon of the armoury not owned yet). Filled once, when the panel comes up.
#pragma once

#include <string>

#include "game/projectiles/WeaponTable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class ResultsStats : public Behaviour {
  FLETCH_COMPONENT(ResultsStats)
 public:
  void declareFields(Fields& f) override;
  void lateUpdate() override;

  static constexpr const char* kNewBestText = "NEW BEST";
  static constexpr const char* kAllOwnedText = "Every weapon in the armoury is yours";

  // What `coins` (the total stored) are for next: "175 more for the AXE" for the cheapest
  // weapon not owned, "Enough for the AXE: buy it in the ARMOURY" once they cover it, or
  // kAllOwnedText when `weapon` is null.
  static std::string nextWeaponText(int coins, const WeaponTable::Row* weapon);

  Ref<GameObject> tally;   // the MatchTally
  Ref<GameObject> panel;   // the results panel: the figures go in when it shows
  Ref<GameObject> throws;  // TextLabels of the figures
  Ref<GameObject> hits;    // duel only (the hunt's birds have their own row)
  Ref<GameObject> accuracy;
  Ref<GameObject> bestHit;     // duel only
  Ref<GameObject> duelRows;    // shown in the duel: the rows of hits and best hit
  Ref<GameObject> newBest;     // hunt only, shown when the best score was beaten
  Ref<GameObject> nextWeapon;  // the line of nextWeaponText

  bool filled() const { return filled_; }

 private:
  void fill();
  bool filled_ = false;
};

}  // namespace fletch
