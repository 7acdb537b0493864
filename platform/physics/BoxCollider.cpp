#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/physics/BulletMath.h"

namespace fletch {

FLETCH_REGISTER(BoxCollider);

namespace {
// World units; rays grazing an edge at 45 degrees meet it at most 0.4 × this early.
constexpr float kEdgeMargin = 0.004f;
}  // namespace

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
  // Bullet keeps its collision margin inside the half extents, so faces are exact, but the
  // edges are rounded by the margin (4 cm by default): a thin one keeps them nearly sharp.
  auto shape = std::make_unique<btBoxShape>(toBt(dimensions));
  shape->setMargin(std::min(shape->getMargin(), kEdgeMargin));
  return shape;
}

}  // namespace fletch
