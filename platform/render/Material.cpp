/*
 * Validates what is put into a material's texture placement and reports changed looks through
 * VisibleChanges. The placement setters run check, then finiteOr, before touching a field, so a
 * refused call neither alters the material nor marks a change.
 */
#include "platform/render/Material.h"

#include <cmath>
#include <string>

#include "platform/core/ScriptError.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

void Material::check(std::string_view property) {
  if (property != "_MainTex")
    throw ScriptError("material has no texture property \"" + std::string(property) +
                      "\" (only \"_MainTex\")");
}

namespace {
// NaN compares unequal even to itself, so a stored one would make the setters below mark a change
// on every call.
glm::vec2 finiteOr(glm::vec2 v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y))
    throw ScriptError(std::string("texture ") + what + " must be finite");
  return v;
}
}  // namespace

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  mainTexture_ = other.mainTexture_;
  color_ = other.color_;
  offset_ = other.offset_;
  scale_ = other.scale_;
  // Marked even when both materials hold equal values: only self-assignment is skipped.
  VisibleChanges::mark();
  return *this;
}

// Every change marks the picture as changed; setting what is already there does not.
void Material::setMainTexture(Texture texture) {
  if (texture == mainTexture_) return;
  mainTexture_ = std::move(texture);
  VisibleChanges::mark();
}

void Material::setColor(glm::vec4 rgba) {
  if (rgba == color_) return;
  color_ = rgba;
  VisibleChanges::mark();
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
  check(property);
  offset = finiteOr(offset, "offset");
  // Compared before the store; afterwards the two would be equal and the change would go unmarked.
  if (offset != offset_) VisibleChanges::mark();
  offset_ = offset;
}

glm::vec2 Material::textureOffset(std::string_view property) const {
  check(property);
  return offset_;
}

void Material::setTextureScale(std::string_view property, glm::vec2 scale) {
  check(property);
  scale = finiteOr(scale, "scale");
  if (scale != scale_) VisibleChanges::mark();
  scale_ = scale;
}

glm::vec2 Material::textureScale(std::string_view property) const {
  check(property);
  return scale_;
}

}  // namespace fletch
