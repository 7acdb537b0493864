// Where thrown projectiles came down. Any landing on the ground thuds; a throw of the player's
// that misses the rival is told beside the distance ("short by 4 m", "long by 12 m") and marked
// with a pin where it landed, both kept until the player's next throw; the words also rise
// over the landing spot as it happens.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class ShotReport : public Behaviour {
  FLETCH_COMPONENT(ShotReport)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  // The words for a throw that came down at `landedX` with the rival standing at `rivalX`.
  static std::string missText(float landedX, float rivalX, float playerX);

  Ref<GameObject> label;   // beside the distance (a TextLabel; its parent is shown with it)
  Ref<GameObject> marker;  // the pin at the landing point
  TemplateRef popupFx;     // the same words rise where it landed, as the camera looks on
  AudioClipRef landSfx;

 private:
  void landed(GameObject& projectile);
  void clear();

  std::vector<Ref<GameObject>> inFlight_;
  std::vector<Ref<GameObject>> still_;  // scratch for the next inFlight_
  int shotsSeen_ = 0;
};

}  // namespace fletch
