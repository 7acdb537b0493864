// Draws its object as a textured quad of `size` world units centred on the object, with the
// object's whole world transform (turns, scale, mirroring). Farther sprites are drawn first;
// `order` breaks ties between sprites at the same depth (higher on top).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/VisibleChanges.h"
#include "platform/render/Material.h"

namespace fletch {

class SpriteRenderer : public Component {
  FLETCH_COMPONENT(SpriteRenderer)

 public:
  // Fields: "texture" (path, optional), "color" [r,g,b,a], "size" [w,h], "order",
  // "tiling" [x, y] (the "_MainTex" texture scale: repeats across the quad).
  void declareFields(Fields& f) override;

  // This object's own material: changing it changes no other object.
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // Width and height in world units before the object's scale (1 × 1 by default).
  glm::vec2 size() const { return size_; }
  void setSize(glm::vec2 worldUnits) {
    if (worldUnits != size_) VisibleChanges::mark();
    size_ = worldUnits;
  }
  // Tie-break among sprites at the same depth: higher is drawn later, on top.
  int order() const { return order_; }
  void setOrder(int order) {
    if (order != order_) VisibleChanges::mark();
    order_ = order;
  }

 private:
  Material material_;
  glm::vec2 size_{1.0f, 1.0f};
  int order_ = 0;
};

}  // namespace fletch
