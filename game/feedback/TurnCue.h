// The banner that says whose turn begins ("Your turn" / "Rival's turn", or "Left archer's turn"
// / "Right archer's turn" between two players): it pops in at the start of every round of a
// duel, with its own sound, holds a moment and fades away.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class TurnCue : public Behaviour {
  FLETCH_COMPONENT(TurnCue)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  // The banner's words for the side whose turn begins; between two players, which archer's.
  static std::string cueText(bool playersTurn, bool twoPlayers = false);

  Ref<GameObject> label;  // the words (a TextLabel)
  Ref<GameObject> back;   // the plate behind them (a SpriteRenderer)
  AudioClipRef playerSfx;
  AudioClipRef rivalSfx;
  float showSeconds = 1.5f;

  // The round whose cue was shown last (0 before any).
  int shownRound() const { return shownRound_; }
  bool showing() const { return age_ < showSeconds; }

 private:
  void show(bool playersTurn);
  void setAlpha(float a);

  int shownRound_ = 0;
  float age_ = 1e9f;
  glm::vec4 labelColour_{1.0f};
  glm::vec4 backColour_{1.0f};
};

}  // namespace fletch
