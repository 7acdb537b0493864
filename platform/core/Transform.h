// Position, rotation and scale of a scene object, local to its parent, with world views.
// Euler angles are degrees, applied about z, then x, then y; read back in [0, 360).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fletch {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Local values, relative to the parent (world values when there is none).
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s);

  // World values.
  glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  // The world scale as far as a scale vector can say it (exact without skew).
  glm::vec3 lossyScale() const;

  // Local-to-world matrix (translation, rotation, scale of the whole chain).
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  // A point of this object's space in world space.
  glm::vec3 transformPoint(glm::vec3 local) const;
  // A vector of this object's space in world space, scale included.
  glm::vec3 transformVector(glm::vec3 local) const;
  // A direction of this object's space in world space: rotation only.
  glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;

  // Moves by `delta`: along the object's own axes (rotation applied, scale not) or world axes.
  void translate(glm::vec3 delta, Space space = Space::Self);
  // Turns about the object's own axes by Euler degrees.
  void rotate(glm::vec3 eulerDegrees);

  GameObject& gameObject() const { return owner_; }

 private:
  // Whether a matrix worked out at change count `at` still holds: nothing on the chain of
  // parents has changed since.
  bool stillHolds(uint64_t at) const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // HUD and aiming scripts read and set world places of the same objects many times a frame:
  // the matrices are kept until something on the chain changes (0: not worked out yet).
  mutable glm::mat4 toWorld_{1.0f};
  mutable glm::mat4 toLocal_{1.0f};
  mutable uint64_t toWorldAt_ = 0;
  mutable uint64_t toLocalAt_ = 0;
};

// Euler degrees (z, then x, then y) to a rotation, and back into [0, 360).
glm::quat quatFromEuler(glm::vec3 degrees);
glm::vec3 eulerFromQuat(glm::quat q);

}  // namespace fletch
