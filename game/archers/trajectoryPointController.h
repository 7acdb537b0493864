// One dot of the trajectory preview: flies the would-be path of the throw, shrinks to a
// quarter over its one second, and goes at once when the press is released.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace fletch {

class trajectoryPointController : public Behaviour {
  FLETCH_COMPONENT(trajectoryPointController)
 public:
  void start() override;
  void update() override;

 private:
  Sequence changeScale();

  glm::vec3 StartingScale{1.0f};
  glm::vec3 targetScale{0.25f};
};

}  // namespace fletch
