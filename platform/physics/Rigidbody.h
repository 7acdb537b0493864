// A rigid body: the colliders on its object and on the object's children form its shape.
// Dynamic bodies are moved by the physics step and written back to their object; kinematic
// bodies follow their object (and so a parent they are attached to) and push what they touch.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class btCompoundShape;
class btRigidBody;

namespace fletch {

class Collider;
class PhysicsSystem;

enum class ForceMode {
  // A continuous force, newtons: acts for the next fixed step only (velocity += f / mass × step).
  Force,
  // An instant change of momentum: velocity += v / mass.
  Impulse,
};

class Rigidbody : public Component {
  FLETCH_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;
  void declareFields(Fields& fields) override;

  // World velocity, units per second.
  glm::vec3 velocity() const;
  // Ignored while kinematic (the object's movement drives the body then).
  void setVelocity(glm::vec3 velocity);
  // World angular velocity, radians per second about each axis.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 velocity);
  // Pushes the body: a force for one fixed step or an impulse (see ForceMode); no effect while
  // kinematic.
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

  // Whether the world's gravity pulls this body; typically true.
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body stops and from then on only follows its object.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  // Kilograms, above 0; typically 1.
  float mass() const { return mass_; }
  void setMass(float mass);
  // Share of the velocity lost per second, like a game engine's drag: 0 none, 1 about 63 %.
  float drag() const { return drag_; }
  void setDrag(float drag);
  // The same for the spin; typically 0.05.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);

 protected:
  void attached() override;
  void detached() override;

 private:
  friend class ContactTracker;
  friend class TransformSync;
  // Gives Bullet the mass, kind, gravity and damping of the fields.
  void applyProperties();
  glm::vec3 worldGravity() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;

  PhysicsSystem* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  // The colliders of the compound, in the order of its children.
  std::vector<Collider*> parts_;
  bool shapeDirty_ = true;
  bool inWorld_ = false;
  bool addedKinematic_ = false;
  int addedLayer_ = -1;
  // Filled by each sync: whether the object is switched on, and its world pose and scale.
  bool live_ = false;
  // VisibleChanges count when its object's pose was last read (0: never).
  uint64_t syncedAt_ = 0;
  glm::vec3 worldPos_{0.0f};
  glm::quat worldRot_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 worldScale_{1.0f};
  // The pose last given to Bullet or read from it, to tell when code moved the object.
  glm::vec3 syncedPos_{0.0f};
  glm::quat syncedRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace fletch
