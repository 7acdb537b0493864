// What a body's first contact with another collider tells the behaviours of its object.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace fletch {

class Collider;

struct Collision {
  // The other collider's object, and its tag at the moment of contact.
  Ref<GameObject> gameObject;
  std::string tag;
  // The other collider itself (one of possibly several on that object).
  Ref<Collider> collider;
  // World points where the two touch, on the other collider's surface; the first is the deepest.
  std::vector<glm::vec3> contacts;
};

}  // namespace fletch
