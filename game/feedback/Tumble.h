// A thing knocked out of the air: it pops up a little, falls under gravity turning over, and
// goes when it is out of sight or its time is up. No physics body: it touches nothing.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class Tumble : public Behaviour {
  FLETCH_COMPONENT(Tumble)
 public:
  void declareFields(Fields& f) override;
  void start() override;
  void update() override;

  glm::vec3 velocity{0, 2.0f, 0};  // units per second at the start
  float gravity = 14.0f;           // units per second squared, downwards
  float spin = 300.0f;             // degrees per second
  float life = 1.6f;               // seconds
  float floorY = -7.0f;            // gone below this height
};

}  // namespace fletch
