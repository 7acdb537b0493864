// A background layer that follows the camera sideways at a fraction of its movement (x = camera
// x / coef), for depth: with coef 1 it stays put on screen, the larger coef the nearer it looks.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class TextureScroller : public Behaviour {
  FLETCH_COMPONENT(TextureScroller)
 public:
  void declareFields(Fields& f) override;
  void update() override;

  float coef = 1.2f;
  Ref<GameObject> cam;
};

}  // namespace fletch
