// The figures on the results panel beside the headline and the coins: in the duel the throws,
// the hits on the rival, the accuracy and the best hit; in the hunt the throws, the accuracy
// and "NEW BEST" when the stored best was beaten. Filled once, when the panel comes up.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class ResultsStats : public Behaviour {
  FLETCH_COMPONENT(ResultsStats)
 public:
  void declareFields(Fields& f) override;
  void lateUpdate() override;

  static constexpr const char* kNewBestText = "NEW BEST";

  Ref<GameObject> tally;   // the MatchTally
  Ref<GameObject> panel;   // the results panel: the figures go in when it shows
  Ref<GameObject> throws;  // TextLabels of the figures
  Ref<GameObject> hits;    // duel only (the hunt's birds have their own row)
  Ref<GameObject> accuracy;
  Ref<GameObject> bestHit;   // duel only
  Ref<GameObject> duelRows;  // shown in the duel: the rows of hits and best hit
  Ref<GameObject> newBest;   // hunt only, shown when the best score was beaten

  bool filled() const { return filled_; }

 private:
  void fill();
  bool filled_ = false;
};

}  // namespace fletch
