// Colours as straight (not premultiplied) RGBA in 0..1, and the few tone shifts the cartoon
// style needs: a cool shadow, a warm light.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace make_pictures {

using Colour = glm::vec4;

// 0xRRGGBB as written in a paint program.
constexpr Colour hex(uint32_t rgb, float alpha = 1) {
  return {float((rgb >> 16) & 0xff) / 255, float((rgb >> 8) & 0xff) / 255, float(rgb & 0xff) / 255,
          alpha};
}

inline Colour withAlpha(Colour c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// The shadow tone of `c`: darker and a little bluer, so shade never turns muddy brown. k in 0..1.
inline Colour shadowOf(Colour c, float k = 1) {
  return {glm::mix(glm::vec3(c), glm::vec3(c) * glm::vec3(0.66f, 0.64f, 0.8f), k), c.a};
}

// The lit tone of `c`: towards a warm white. k in 0..1.
inline Colour lightOf(Colour c, float k = 1) {
  return {glm::mix(glm::vec3(c), glm::vec3(1.0f, 0.98f, 0.9f), 0.35f * k), c.a};
}

}  // namespace make_pictures
