// Turns sprites and labels into quads in SDL's pixel space (top-left origin), recorded into a
// DrawList: unturned ones as rectangle fills and copies, which SDL's software renderer does
// several times faster, the rest as triangles; a repeating texture in pieces that each stay
// inside [0, 1] of its picture (which may be a rectangle of an atlas page).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/TextureCache.h"
#include "platform/render/WrappedQuad.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class SpriteRenderer;
class TextLabel;

class QuadPainter {
 public:
  QuadPainter(DrawList& list, TextureCache& cache);

  // A colour of 0..1 channels in SDL's bytes.
  static SDL_Color toColor(glm::vec4 color);

  // A new frame of `screenSize` pixels.
  void beginFrame(glm::ivec2 screenSize);
  // The next quads go to a viewport of `pixels` (a camera that draws into part of the
  // screen); beginFrame sets the whole screen.
  void setView(glm::ivec2 pixels) { screen_ = pixels; }
  // Records one sprite or label; `modelView` takes its local space to the camera's view,
  // `ppu` is the camera's pixels per world unit, `key` names it among the frame's drawings
  // (the same from frame to frame).
  void sprite(const SpriteRenderer& sprite, const glm::mat4& modelView, float ppu, uint64_t key);
  void label(TextLabel& label, const glm::mat4& modelView, float ppu, uint64_t key);

 private:
  // A quad in SDL's pixel space: one corner plus its two edges.
  struct ScreenQuad {
    glm::vec2 origin, edgeX, edgeY;
  };
  static ScreenQuad project(const glm::mat4& modelView, float ppu, glm::vec2 screen, glm::vec2 lo,
                            glm::vec2 hi);
  static bool offScreen(const ScreenQuad& q, glm::vec2 screen);
  // Records an unturned quad as rectangle fills or copies; false when it must go as triangles.
  // `pixels` are the picture's own where the renderer keeps them in memory and the region is
  // all of its texture (else null), `content` changes when the texture's texels may have.
  bool copyAligned(const TextureRegion& region, SDL_Surface* pixels, uint64_t content,
                   const ScreenQuad& q, SDL_Color color, SDL_BlendMode blend, uint64_t key);

  DrawList& list_;
  TextureCache& cache_;
  glm::ivec2 screen_{1};
  // Reused every frame so that painting allocates nothing once warmed up.
  std::vector<SDL_Vertex> vertices_;
  std::vector<QuadSpan> spansX_, spansY_;
};

}  // namespace fletch
