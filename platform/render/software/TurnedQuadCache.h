// Turned quads (a slope's ground tiles, a thrown weapon mid-turn) that SDL's software renderer
// would rasterise as two triangles every frame, kept drawn into a surface of their own while
// their turn, size, picture and tint stay the same, so that each frame copies them: a camera
// moving over a slope of tiles then costs copies, not triangles. The key is the quad's shape
// apart from its place, so a quad that only moves keeps its picture, drawn where it was when
// kept and moved by whole pixels: exact while it moves by whole pixels, at most half a pixel
// off the triangles' place otherwise (they follow its corners to a fraction of one). Its texels
// are the triangles' as they are, alpha included, clear outside the quad, in a run-length coded
// surface: SDL's fastest blended copy (it skips the clear runs and copies the opaque ones
// whole). An entry is made the second frame in a row its quad is drawn and dropped the first
// frame it is not.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <tuple>

#include "platform/render/software/KeptPerFrame.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class TurnedQuadCache {
 public:
  // Where a kept quad lands: its `surface` (blended) placed with its top-left corner at `dst`'s.
  struct Placed {
    SDL_Surface* surface = nullptr;
    SDL_Rect dst{};
    explicit operator bool() const { return surface != nullptr; }
  };

  // `renderer` draws the quads once, into textures of their own, to be read back.
  explicit TurnedQuadCache(SDL_Renderer& renderer) : renderer_(renderer) {}

  // At most `pixels` pixels held in all.
  void setBudget(int64_t pixels) { kept_.setBudget(pixels); }
  // This frame draws the quad of four `corners` (SDL's order: 0, 1, 2 and 1, 3, 2) with
  // `texture` (whose texels change with `content`): kept from the second frame in a row.
  // True when it was made just now: what the screen shows of it must be drawn again.
  bool note(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners);
  // Where the kept quad lands this frame, or nothing when it is not kept.
  Placed find(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners) const;
  // Drops the quads this frame did not draw.
  void endFrame() { kept_.endFrame(); }
  void clear() { kept_.clear(); }
  int64_t held() const { return kept_.held(); }

 private:
  // The quad's shape apart from its place: corners from the first one in 1/256 pixels, the
  // texture coordinates and the tint.
  struct Key {
    SDL_Texture* texture;
    uint64_t content;
    std::array<int32_t, 6> shape;
    std::array<float, 8> uv;
    uint32_t color;
    auto tied() const { return std::tie(texture, content, shape, uv, color); }
    friend bool operator<(const Key& a, const Key& b) { return a.tied() < b.tied(); }
  };
  struct Entry {
    SurfaceHandle surface;
    SDL_Point origin{};     // the whole pixel of the surface the first corner sits in
    SDL_FPoint fraction{};  // where in that pixel: where on its pixel it was on the screen
  };
  static Key keyOf(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners);
  // Draws the quad into `e`; the pixels it holds, or 0 when it cannot.
  int64_t make(const Key& key, const SDL_Vertex* corners, Entry& e);

  SDL_Renderer& renderer_;
  KeptPerFrame<Key, Entry> kept_;
};

}  // namespace fletch
