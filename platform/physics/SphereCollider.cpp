/*
 * Scales a radius into sphere dimensions, which TransformSync clamps to a minimum and passes back
 * to build a new Bullet shape when they change.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace fletch {

FLETCH_REGISTER(SphereCollider);

void SphereCollider::declareFields(Fields& fields) {
  fields.add("radius", radius_);
  fields.add("center", center_);
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

glm::vec3 SphereCollider::scaledDimensions(glm::vec3 worldScale) const {
  glm::vec3 s = glm::abs(worldScale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5 in all three components, so makeShape can read x
  // alone.
  return glm::vec3(std::fabs(radius_) * std::max({s.x, s.y, s.z}));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 dimensions) const {
  return std::make_unique<btSphereShape>(dimensions.x);
}

}  // namespace fletch
