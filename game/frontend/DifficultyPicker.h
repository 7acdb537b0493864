// The menu's choice of difficulty: a row of buttons, one per level of the rival (easy first),
// of which the stored one is lit. A tap on another stores its level at once, so the next duel
// is fought at it; a tap on the lit one changes nothing.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "game/match/ButtonPress.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Texture.h"

namespace fletch {

class DifficultyPicker : public Behaviour {
  FLETCH_COMPONENT(DifficultyPicker)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  // One button per level, easy to Robinhood; each carries a sprite that shows which is lit.
  std::vector<Ref<GameObject>> choices;
  AudioClipRef tapSfx;  // on this object's audio source, when it has one
  // The lit button's picture, and the tint of the others (their own picture stays).
  Texture chosenPicture;
  glm::vec4 otherColor{0.62f, 0.68f, 0.8f, 1.0f};

 private:
  // The level whose button is `o` or holds it, or -1.
  int levelOf(const GameObject* o) const;
  void light(int level);

  ButtonPress press_;
  std::vector<Texture> ownPictures_;  // each button's picture as the scene gives it
  bool canPulse_ = true;              // closed while a pulse runs
  static constexpr float kPulseSpeed = 12;
};

}  // namespace fletch
