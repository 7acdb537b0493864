// A bird that was hit drops out of the sky, turning over among its feathers, and in the hunt
// the time it earned pops up where it was struck ("+3 s") with a bright sound.
#pragma once

#include <string>

#include "game/match/HitWatcher.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class BirdFall : public Behaviour, public HitWatcher {
  FLETCH_COMPONENT(BirdFall)
 public:
  void declareFields(Fields& f) override;

  // The bird was hit; `hit.bonusSeconds` is the time it added to the hunt's clock (0 for
  // none).
  void onHit(const Hit& hit) override;
  // "+3 s"
  static std::string bonusText(int seconds);

  TemplateRef bodyFx;   // the falling body: a sprite with a Tumble; it takes the bird's look
  TemplateRef popupFx;  // the bonus pop-up
  AudioClipRef bonusSfx;
  Ref<GameObject> voice;  // plays the bonus sound beside the bird's own cry

 private:
  bool fallen_ = false;
};

}  // namespace fletch
