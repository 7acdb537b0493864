// How a sprite is filled: its main texture, a colour that tints it, and where the texture sits
// on the quad ("_MainTex" offset and scale, in texture widths). Every sprite owns its copy, so
// changing one object's material never changes another's.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "platform/render/Texture.h"

namespace fletch {

class Material {
 public:
  Material() = default;
  Material(const Material&) = default;
  // Taking another material's looks is a change on screen like any other.
  Material& operator=(const Material& other);

  // The picture; empty draws plain white (times the colour).
  const Texture& mainTexture() const { return mainTexture_; }
  void setMainTexture(Texture texture);
  // Tint, [r, g, b, a] in 0..1; (1, 1, 1, 1) shows the texture as it is.
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 rgba);

  // The only texture property is "_MainTex"; any other name is a ScriptError.
  // Offset in texture widths; it wraps, so an offset that keeps growing scrolls seamlessly.
  void setTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 textureOffset(std::string_view property) const;
  // How many times the texture spans the quad (1, 1 = once; 1/4 picks a quarter of an atlas).
  void setTextureScale(std::string_view property, glm::vec2 scale);
  glm::vec2 textureScale(std::string_view property) const;

  glm::vec2 mainTextureOffset() const { return offset_; }
  glm::vec2 mainTextureScale() const { return scale_; }

 private:
  // The scene file fills the fields directly.
  friend class SpriteRenderer;
  static void check(std::string_view property);
  Texture mainTexture_;
  glm::vec4 color_{1.0f};
  glm::vec2 offset_{0.0f};
  glm::vec2 scale_{1.0f};
};

}  // namespace fletch
