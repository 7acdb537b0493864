#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptError.h"
#include "platform/core/Systems.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"

namespace fletch {

FLETCH_REGISTER(Rigidbody);

namespace {
constexpr float kMinMass = 1e-4f;

// Bullet keeps pow(1 - d, dt) of the velocity per step; a game engine's drag k loses about
// k × dt per step, i.e. exp(-k t) over time, hence d = 1 - exp(-k).
float dampingFromDrag(float drag) {
  return 1.0f - std::exp(-std::max(drag, 0.0f));
}

// NaN or infinity would spread through the whole simulation: refuse it where it comes in.
glm::vec3 checked(glm::vec3 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
    throw ScriptError(std::string("Rigidbody: ") + what + " is not a finite vector");
  return v;
}
float checked(float v, const char* what) {
  if (!std::isfinite(v)) throw ScriptError(std::string("Rigidbody: ") + what + " is not finite");
  return v;
}
}  // namespace

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(ContactTracker::kBodyTag);
  // Bullet's sleeping would miss static colliders that move or vanish under a resting body.
  body_->forceActivationState(DISABLE_DEACTIVATION);
  // Gravity is per body here (useGravity), so the world must not overwrite it.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->remove(*this);
}

void Rigidbody::declareFields(Fields& fields) {
  fields.add("mass", mass_);
  fields.add("drag", drag_);
  fields.add("angularDrag", angularDrag_);
  fields.add("useGravity", useGravity_);
  fields.add("isKinematic", isKinematic_);
}

void Rigidbody::attached() {
  mass_ = std::isfinite(mass_) ? std::max(mass_, kMinMass) : 1.0f;
  if (!std::isfinite(drag_)) drag_ = 0;
  if (!std::isfinite(angularDrag_)) angularDrag_ = 0;
  world_ = &gameObject().scene().systems().physics;
  world_->add(*this);
  applyProperties();
}

void Rigidbody::detached() {
  if (world_) world_->remove(*this);
}

glm::vec3 Rigidbody::worldGravity() const {
  return world_ ? world_->gravity() : PhysicsWorld::kDefaultGravity;
}

void Rigidbody::applyProperties() {
  int flags = body_->getCollisionFlags();
  if (isKinematic_) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // While the shape awaits a rebuild its children may be stale; the rebuild comes back here.
    if (!shapeDirty_) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  body_->updateInertiaTensor();
  body_->setGravity(useGravity_ && !isKinematic_ ? toBt(worldGravity()) : btVector3(0, 0, 0));
  body_->setDamping(dampingFromDrag(drag_), dampingFromDrag(angularDrag_));
}

glm::vec3 Rigidbody::velocity() const {
  return toGlm(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
  checked(velocity, "velocity");
  if (isKinematic_) return;
  body_->setLinearVelocity(toBt(velocity));
}

glm::vec3 Rigidbody::angularVelocity() const {
  return toGlm(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
  checked(velocity, "angular velocity");
  if (isKinematic_) return;
  body_->setAngularVelocity(toBt(velocity));
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  checked(force, "force");
  if (isKinematic_) return;
  // Bullet clears accumulated forces after every step, so a force acts for one step only.
  if (mode == ForceMode::Force) {
    body_->applyCentralForce(toBt(force));
  } else {
    body_->applyCentralImpulse(toBt(force));
  }
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  applyProperties();
}

void Rigidbody::setKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  applyProperties();
  // The broadphase keeps the filter a body was added with: it has to go in again.
  if (world_) world_->refilter(*this);
}

void Rigidbody::setMass(float mass) {
  mass_ = std::max(checked(mass, "mass"), kMinMass);
  applyProperties();
}

void Rigidbody::setDrag(float drag) {
  drag_ = checked(drag, "drag");
  applyProperties();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = checked(drag, "angular drag");
  applyProperties();
}

}  // namespace fletch
