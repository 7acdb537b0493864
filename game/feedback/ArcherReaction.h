// How an archer shows what happens to him: a hit makes him flinch, flash red and pop up the
// damage over his head; when his health is gone he falls over backwards with a thud.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "game/match/HitWatcher.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class ArcherReaction : public Behaviour, public HitWatcher {
  FLETCH_COMPONENT(ArcherReaction)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  // The archer took `hit.damage`: the pop-up shows it, and he flinches or falls.
  void onHit(const Hit& hit) override;

  // The damage pop-up's text: "-25".
  static std::string damageText(int damage);

  TemplateRef popupFx;
  AudioClipRef fallSfx;
  Ref<GameObject> voice;  // a child with its own audio source, so the thud never waits
  // Degrees about z when lying down: + falls toward -x (the player), - toward +x (the rival).
  float fallAngle = 90;
  float flinchAngle = 12;
  // Where the pop-up appears, from the archer's feet.
  glm::vec3 popupOffset{0, 3.3f, -0.6f};

  bool hasFallen() const { return fallen_; }

 private:
  int currentHealth() const;
  Sequence flinch();
  Sequence fall();
  void tint(glm::vec3 rgb);

  struct Part {
    Ref<GameObject> object;
    glm::vec4 colour;
  };
  std::vector<Part> parts_;
  bool fallen_ = false;
  bool flinching_ = false;
  glm::vec3 restPosition_{0.0f};
};

}  // namespace fletch
