// A gentle, endless swell of an object's size (the menu's coin count breathing), at `speed`
// swells per second; 0 keeps it still at its own size.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace fletch {

class Pulse : public Behaviour {
  FLETCH_COMPONENT(Pulse)
 public:
  void declareFields(Fields& f) override;
  // Event-list operation: "setSpeed" (a number, swells per second).
  void declareOperations(Operations& ops) override;
  void awake() override;
  void update() override;

  void setSpeed(float swellsPerSecond);

  float speed = 0;
  // How much bigger it grows at the top of a swell (0.08: 8 %).
  float amount = 0.08f;

 private:
  glm::vec3 restScale_{1.0f};
  double phase_ = 0;  // swells done
};

}  // namespace fletch
