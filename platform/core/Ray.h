// A ray in world space: an origin and a unit direction.
#pragma once

#include <glm/glm.hpp>

namespace fletch {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace fletch
