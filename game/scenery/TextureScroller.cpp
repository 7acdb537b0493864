#include "game/scenery/TextureScroller.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(TextureScroller);

void TextureScroller::declareFields(Fields& f) {
  f.add("coef", coef);
  f.add("cam", cam, Fields::Required);
}

// Read in the per-frame step: a camera move made later in the frame shows here one frame late.
void TextureScroller::update() {
  glm::vec3 p = transform().position();
  transform().setPosition({cam->transform().position().x / coef, p.y, p.z});
}

}  // namespace fletch
