#include "game/scenery/TextureScroller.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(TextureScroller);

void TextureScroller::declareFields(Fields& f) {
  // The editor's range is 1 to 5; below 1 the layer would outrun the camera, and 0 divides.
  f.addAtLeast("coef", coef, 1.0f);
  f.add("cam", cam, Fields::Required);
}

// Read in the per-frame step: a camera move made later in the frame shows here one frame late.
void TextureScroller::update() {
  glm::vec3 p = transform().position();
  transform().setPosition({cam->transform().position().x / coef, p.y, p.z});
}

}  // namespace fletch
