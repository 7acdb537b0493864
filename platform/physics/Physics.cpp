/*
 * Forwards each call to the current engine's physics world, looked up anew every time.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace fletch {

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Engine::current().physics().raycast(ray, hit, maxDistance, layerMask);
}

glm::vec3 Physics::gravity() {
  return Engine::current().physics().gravity();
}

// A NaN or infinite component throws ScriptError and leaves the old gravity.
void Physics::setGravity(glm::vec3 gravity) {
  Engine::current().physics().setGravity(gravity);
}

}  // namespace fletch
