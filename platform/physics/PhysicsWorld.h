// The physics world as scripts see it: gravity and ray casts against what the scene's objects
// say now. The engine's loop runs the simulation behind it (PhysicsSystem).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  virtual ~PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World gravity, units per second squared; (0, -9.81, 0) by default.
  virtual glm::vec3 gravity() const = 0;
  // Throws ScriptError for a vector that is not finite.
  virtual void setGravity(glm::vec3 gravity) = 0;

  // The nearest collider on the ray within `maxDistance` world units (unlimited by default)
  // whose object's layer is in `layerMask` (bit i = layer i). Fills `hit` and returns true, or
  // returns false and leaves `hit` alone. Colliders the ray starts inside are not hit.
  bool raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = kAllLayers) {
    return castRay(ray, hit, maxDistance, layerMask);
  }

  // Fixed steps run so far.
  virtual uint64_t stepCount() const = 0;

 private:
  // Only the engine's own world implements this face.
  friend class PhysicsSystem;
  PhysicsWorld() = default;
  virtual bool castRay(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) = 0;
};

}  // namespace fletch
