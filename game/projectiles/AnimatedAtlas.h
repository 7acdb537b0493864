// A looping sprite-sheet animation, silent, for as long as its object lives: tiles counted
// row by row from the top-left, stepped by the scaled time since it started.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class AnimatedAtlas : public Behaviour {
  FLETCH_COMPONENT(AnimatedAtlas)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  int tileX = 1;
  int tileY = 1;
  float framesPerSecond = 16;
  int index = 0;
  glm::vec2 size{1.0f};
  int uIndex = 0;
  int vIndex = 0;
  glm::vec2 offset{0.0f};
  float startTime = 0;
};

}  // namespace fletch
