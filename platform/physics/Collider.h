// Base of the box and sphere colliders. A collider on an object with a Rigidbody, or on one of
// its children, is part of that body's shape; any other collider is static and follows its
// object. A switched-off collider (or object) is out of the world: no contacts, no ray hits.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace fletch {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Offset of the shape's centre from the object's origin, in the object's own scaled space
  // (world units at scale 1); typically (0, 0, 0).
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 center);
  // The body this collider currently belongs to, or null when it is static or out of the world.
  Rigidbody* attachedRigidbody() const { return body_; }

 protected:
  void attached() override;
  void detached() override;
  void enabledChanged() override;
  // Tells the world that the shape changed (size, radius, centre).
  void shapeChanged();

  // The shape's size for the object's world scale: half extents of a box, (r, r, r) for a sphere.
  virtual glm::vec3 scaledDimensions(glm::vec3 worldScale) const = 0;
  // A new Bullet shape of the given dimensions (as scaledDimensions returns them).
  virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 dimensions) const = 0;

  glm::vec3 center_{0.0f};

 private:
  friend class ContactTracker;
  friend class TransformSync;

  PhysicsSystem* world_ = nullptr;
  // Unique for the run: contact pairs are keyed by it (an address could be reused).
  uint64_t id_ = 0;
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 dims_{-1.0f};
  // As a static collider: its own collision object and what was last given to it.
  std::unique_ptr<btCollisionObject> object_;
  bool objectInWorld_ = false;
  int objectLayer_ = -1;
  glm::vec3 objectPos_{0.0f};
  glm::quat objectRot_{1.0f, 0.0f, 0.0f, 0.0f};
  // As part of a body: which body, and where in the body's frame.
  Rigidbody* body_ = nullptr;
  glm::vec3 partPos_{0.0f};
  glm::quat partRot_{1.0f, 0.0f, 0.0f, 0.0f};
  // VisibleChanges count when its object was last read (0: never).
  uint64_t syncedAt_ = 0;
  // On the sync's list of colliders to read next time.
  bool needsRead_ = false;
};

}  // namespace fletch
