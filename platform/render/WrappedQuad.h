// Cuts a quad's texture mapping at every edge of the repeating texture. SDL_RenderGeometry
// draws nothing for texture coordinates outside [0, 1], so a scrolled or tiled sprite is drawn
// as several pieces, each mapping into one copy of the texture.
#pragma once

#include <vector>

namespace fletch {

// One piece along one axis: quad fraction s0..s1 (0..1 across the quad) shows texture
// coordinates u0..u1 (both in [0, 1]).
struct QuadSpan {
  float s0, s1;
  float u0, u1;
};

class WrappedQuad {
 public:
  // More copies than this along one axis are squeezed into the last piece.
  static constexpr int kMaxSpans = 64;

  // Texture coordinate = offset + scale × s for s in 0..1, wrapped into [0, 1): fills `out`
  // with the pieces in order of s (scale may be negative, or zero for one stretched texel line).
  static void splitAxis(float offset, float scale, std::vector<QuadSpan>& out);
};

}  // namespace fletch
