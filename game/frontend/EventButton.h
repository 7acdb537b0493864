// A 3D button that fires its event list when it is pressed and released on it (a press that
// slides off and lets go elsewhere does nothing), with a click and a short pulse. The menu's
// "MORE GAMES" control is one.
#pragma once

#include "game/match/ButtonPress.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace fletch {

class EventButton : public Behaviour {
  FLETCH_COMPONENT(EventButton)
 public:
  void declareFields(Fields& f) override;
  void update() override;

  EventList onClick;
  // Played on the object's own audio source, when given.
  AudioClipRef clickSfx;

 private:
  // Whether `o` is this button or one of its parts.
  bool isPartOfMe(const GameObject* o) const;

  ButtonPress press_;
  bool canTap_ = true;  // closed while the pulse runs
  static constexpr float kPulseSpeed = 12;
};

}  // namespace fletch
