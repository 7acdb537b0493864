// A box-shaped collider: `size` in the object's own space, scaled by its world scale.
#pragma once

#include "platform/physics/Collider.h"

namespace fletch {

class BoxCollider : public Collider {
  FLETCH_COMPONENT(BoxCollider)
 public:
  void declareFields(Fields& fields) override;

  // Edge lengths before the object's scale, world units; typically (1, 1, 1).
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size);

 protected:
  glm::vec3 scaledDimensions(glm::vec3 worldScale) const override;
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 dimensions) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace fletch
