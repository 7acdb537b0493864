#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Scene.h"
#include "platform/core/Systems.h"
#include "platform/physics/PhysicsSystem.h"

namespace fletch {

Collider::Collider() = default;

Collider::~Collider() {
  // detached() leaves world_ set, so remove() runs again here.
  if (world_) world_->remove(*this);
}

void Collider::setCenter(glm::vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::attached() {
  world_ = &gameObject().scene().systems().physics;
  world_->add(*this);
}

void Collider::detached() {
  if (world_) world_->remove(*this);
}

void Collider::enabledChanged() {
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_) world_->markChanged(*this);
}

}  // namespace fletch
