// Paints sprites and labels as quads in SDL's pixel space (top-left origin): unturned ones as
// rectangle fills and blits, which SDL's software renderer does several times faster, the rest
// as triangles; a repeating texture in pieces that each stay inside [0, 1] of its picture
// (which may be a rectangle of an atlas page).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/TextureCache.h"
#include "platform/render/WrappedQuad.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class Log;
class SpriteRenderer;
class TextLabel;

class QuadPainter {
 public:
  QuadPainter(SDL_Renderer& renderer, TextureCache& cache);

  // A colour of 0..1 channels in SDL's bytes.
  static SDL_Color toColor(glm::vec4 color);

  // A new frame of `screenSize` pixels; the first failure of each kind goes to `log`.
  void beginFrame(glm::ivec2 screenSize, Log* log);
  // The next quads go to a viewport of `pixels` (a camera that draws into part of the
  // screen); beginFrame sets the whole screen.
  void setView(glm::ivec2 pixels) { screen_ = pixels; }
  // Paints one sprite or label; `modelView` takes its local space to the camera's view,
  // `ppu` is the camera's pixels per world unit.
  void sprite(const SpriteRenderer& sprite, const glm::mat4& modelView, float ppu);
  void label(TextLabel& label, const glm::mat4& modelView, float ppu);
  // Quads sent to SDL this frame (a wrapped sprite counts once per piece).
  int quads() const { return quads_; }
  // Runs of consecutive quads with one texture and blend mode this frame: the draw calls a
  // batching GPU renderer makes for them.
  int batches() const { return batches_; }
  // Something other than a quad went to SDL (a clear): the next quad starts a new run.
  void endRun() { runOpen_ = false; }

 private:
  // A quad in SDL's pixel space: one corner plus its two edges.
  struct ScreenQuad {
    glm::vec2 origin, edgeX, edgeY;
  };
  static ScreenQuad project(const glm::mat4& modelView, float ppu, glm::vec2 screen, glm::vec2 lo,
                            glm::vec2 hi);
  static bool offScreen(const ScreenQuad& q, glm::vec2 screen);
  // Draws an unturned quad as rectangle fills or blits; false when it must go as triangles.
  bool copyAligned(const TextureRegion& region, const ScreenQuad& q, SDL_Color color,
                   SDL_BlendMode blend);
  // Sends the quads in vertices_ (four corners each, in SDL's top-left pixel space).
  void submit(SDL_Texture* texture, SDL_BlendMode blend);
  // Counts a draw with `texture` and `blend` into the runs.
  void noteRun(SDL_Texture* texture, SDL_BlendMode blend);
  void reportOnce(bool& flag, const std::string& what);

  SDL_Renderer& renderer_;
  TextureCache& cache_;
  Log* log_ = nullptr;
  glm::ivec2 screen_{1};
  int quads_ = 0;
  int batches_ = 0;
  bool runOpen_ = false;
  SDL_Texture* runTexture_ = nullptr;
  SDL_BlendMode runBlend_ = SDL_BLENDMODE_NONE;
  // Reused every frame so that painting allocates nothing once warmed up.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<QuadSpan> spansX_, spansY_;
  bool geometryFailed_ = false;
};

}  // namespace fletch
