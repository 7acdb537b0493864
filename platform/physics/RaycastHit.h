// The nearest collider a ray cast met.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace fletch {

class Collider;

struct RaycastHit {
  // World point where the ray met the collider's surface.
  glm::vec3 point{0.0f};
  // Unit surface normal there, facing the ray's origin.
  glm::vec3 normal{0.0f};
  // World units from the ray's origin to `point`.
  float distance = 0;
  // The collider that was hit and its object.
  Ref<GameObject> gameObject;
  Ref<Collider> collider;
};

}  // namespace fletch
