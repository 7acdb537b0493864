// A bird of the bird hunt: flies straight across at its own speed, leaves past the edges,
// and when a projectile hits it bursts into feathers, counts the hit and adds bonus time.
#pragma once

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class BirdsController : public Behaviour {
  FLETCH_COMPONENT(BirdsController)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  // A projectile hit the bird: feathers, sound, the count (in the bird hunt), then it goes.
  void die();

  float birdSpeed = 5;  // world units per second before the bird's own factor
  float speedRandomness = 1;
  glm::vec3 startingPosition{0.0f};
  TemplateRef featherFx;
  AudioClipRef hitSfx;

 private:
  void move();
  void playSfx(const AudioClipRef& _clip);
};

}  // namespace fletch
