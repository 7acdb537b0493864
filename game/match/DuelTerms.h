// The terms of a daily or challenge duel, told and kept: a banner over the opening pan says
// which duel this is ("Daily duel 2027-01-04", "Daily 2027-01-04: practice", "Beat 4 throws"),
// the daily's first try that reaches its first throw is counted in the store, and its end
// is kept there with the day's streak.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class DuelTerms : public Behaviour {
  FLETCH_COMPONENT(DuelTerms)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  // The banner's words before the first turn of the chosen duel (empty for the ordinary one).
  static std::string bannerText(bool practice);
  // The short note beside the rival's level on the HUD: "DAILY", "PRACTICE", "BEAT 4" (empty
  // for the ordinary duel).
  static std::string hudNote(bool practice);
  // What the results say of a challenge to beat `toBeat` throws, won or lost in `throws`.
  static std::string verdict(int toBeat, bool won, int throws);

  // This try of the daily is practice: the day's counted try was made before it.
  bool practice() const { return practice_; }

  Ref<GameObject> label;  // the banner's words (a TextLabel)
  Ref<GameObject> back;   // the plate behind them
  // The HUD's names of the two archers (TextLabels), "Left" and "Right" between two players.
  Ref<GameObject> playerName;
  Ref<GameObject> rivalName;

 private:
  void show(bool on);
  bool practice_ = false;
  bool counted_ = false;  // this try is the day's counted one
  int notedThrows_ = 0;
  bool finished_ = false;
};

}  // namespace fletch
