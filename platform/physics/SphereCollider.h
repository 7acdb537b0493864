// A sphere-shaped collider; its radius grows with the largest axis of the object's world scale.
#pragma once

#include "platform/physics/Collider.h"

namespace fletch {

class SphereCollider : public Collider {
  FLETCH_COMPONENT(SphereCollider)
 public:
  void declareFields(Fields& fields) override;

  // Radius before the object's scale, world units; typically 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  glm::vec3 scaledDimensions(glm::vec3 worldScale) const override;
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 dimensions) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace fletch
