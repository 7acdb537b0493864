// Shorthands for scripts: the running engine's physics world.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  // PhysicsWorld::raycast of the running engine: the nearest collider on the ray within
  // `maxDistance` world units (unlimited by default) on the layers of `layerMask`.
  static bool raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kAllLayers);
  // World gravity, units per second squared; (0, -9.81, 0) by default.
  static glm::vec3 gravity();
  static void setGravity(glm::vec3 gravity);
};

}  // namespace fletch
