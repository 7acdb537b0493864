#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/physics/BulletMath.h"

namespace fletch {

FLETCH_REGISTER(BoxCollider);

void BoxCollider::declareFields(Fields& fields) {
  fields.add("size", size_);
  fields.add("center", center_);
}

void BoxCollider::setSize(glm::vec3 size) {
  size_ = size;
  shapeChanged();
}

glm::vec3 BoxCollider::scaledDimensions(glm::vec3 worldScale) const {
  return 0.5f * glm::abs(size_ * worldScale);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 dimensions) const {
  // Bullet keeps its collision margin inside the half extents, so the faces stay exact.
  return std::make_unique<btBoxShape>(toBt(dimensions));
}

}  // namespace fletch
