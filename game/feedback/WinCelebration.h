// A won duel ends with a short celebration: as the results panel comes to rest, a burst of
// confetti flies out from behind its headline to a bright fanfare. It watches the match's end
// rather than being told.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class WinCelebration : public Behaviour {
  FLETCH_COMPONENT(WinCelebration)
 public:
  void declareFields(Fields& f) override;
  void lateUpdate() override;

  // The starting velocity of piece `i` of `count`: spread evenly over the upper fan, every
  // other one a little faster, so the burst looks the same at every win (no random draws: the
  // match's random numbers stay as they were).
  static glm::vec3 pieceVelocity(int i, int count, float speed);

  Ref<GameObject> panel;  // the results panel
  TemplateRef confetti;   // a piece: a sprite with a Tumble
  AudioClipRef winSfx;
  int pieces = 28;
  float speed = 7;                   // world units per second
  glm::vec3 origin{0, 2.2f, -1.0f};  // from the panel's centre, in front of it

  bool celebrated() const { return done_; }
  // When the fanfare ends, in unscaled seconds of the run (GameTime::unscaledClock): none
  // before the celebration, or when there is no fanfare to hear.
  std::optional<double> fanfareEndsAt() const { return fanfareEndsAt_; }

 private:
  void celebrate();
  bool done_ = false;
  std::optional<double> fanfareEndsAt_;
};

}  // namespace fletch
