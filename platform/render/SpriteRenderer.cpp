#include "platform/render/SpriteRenderer.h"

#include "platform/core/ComponentRegistry.h"

namespace fletch {

FLETCH_REGISTER(SpriteRenderer);

void SpriteRenderer::declareFields(Fields& f) {
  // The file's texture and colour go straight into the material, which is the one truth.
  f.add("texture", material_.mainTexture_);
  f.add("color", material_.color_);
  f.add("size", size_);
  f.add("order", order_);
  // How many times the texture repeats across the quad: a long strip of ground shows its
  // tile again and again instead of one stretched picture.
  f.addSetter<glm::vec2>(
      "tiling", [this](const glm::vec2& repeat) { material_.setTextureScale("_MainTex", repeat); });
}

}  // namespace fletch
