// Turned quads (a slope's ground tiles, a thrown weapon mid-turn) that SDL's software renderer
// would rasterise as two triangles every frame, kept drawn into a texture of their own while
// their turn, size, picture and tint stay the same, so that each frame copies them: a camera
// moving over a slope of tiles then costs copies, not triangles. The key is the quad's shape
// apart from its place, so a quad that only moves keeps its picture, drawn where it was when
// kept and moved by whole pixels: exact while it moves by whole pixels, at most half a pixel
// off the triangles' place otherwise (they follow its corners to a fraction of one). Its texels
// are the triangles' as they are, alpha included, clear outside the quad. Drawn straight into
// the frame's pixels they are a run-length coded surface, SDL's fastest blended copy (it skips
// the clear runs and copies the opaque ones whole); as a texture they are copied in pieces,
// the rows' runs of opaque texels unblended (SDL's fast copy), the edges blended.
// An entry is made the second frame in a row its quad is drawn and dropped the first frame
// it is not.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class TurnedQuadCache {
 public:
  // A rectangle of a kept quad's texture: `solid` when every texel in it is opaque, so that
  // copying it unblended shows what blending it would.
  struct Piece {
    SDL_Rect src{};
    bool solid = false;
  };
  // Where a kept quad lands: its picture placed with its top-left corner at `dst`'s. Drawn
  // straight, a `surface` to blit blended; else a `texture` of which only its `pieces` (the
  // solid ones first) hold anything of the quad.
  struct Placed {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Rect dst{};
    std::span<const Piece> pieces;
    explicit operator bool() const { return surface || texture; }
  };

  explicit TurnedQuadCache(SDL_Renderer& renderer) : renderer_(renderer) {}

  // At most `pixels` pixels held in all.
  void setBudget(int64_t pixels) { budget_ = pixels; }
  // Whether kept quads are drawn straight into the frame's pixels (surfaces) or by SDL
  // (textures); a change forgets what is kept.
  void setStraight(bool straight);
  // This frame draws the quad of four `corners` (SDL's order: 0, 1, 2 and 1, 3, 2) with
  // `texture` (whose texels change with `content`): kept from the second frame in a row.
  // True when it was made just now: what the screen shows of it must be drawn again.
  bool note(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners);
  // Where the kept quad lands this frame, or nothing when it is not kept.
  Placed find(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners) const;
  // Drops the quads this frame did not draw.
  void endFrame();
  void clear();
  int64_t held() const { return held_; }

  // The pieces that cover what is not clear of a `w` × `h` picture of ARGB texels (`pitch`
  // bytes a row): opaque runs of rows banded into solid rectangles where that saves more
  // blending than the extra copies cost, and the rest of each band blended. Solid ones first.
  static std::vector<Piece> piecesOf(const Uint32* argb, int w, int h, int pitch);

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
    TextureHandle texture;
    SDL_Point origin{};     // the whole pixel of the texture the first corner sits in
    SDL_FPoint fraction{};  // where in that pixel: where on its pixel it was on the screen
    SDL_Point size{};
    std::vector<Piece> pieces;
    bool drawn = true;
  };
  static Key keyOf(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners);
  bool make(const Key& key, const SDL_Vertex* corners, Entry& e);

  SDL_Renderer& renderer_;
  bool straight_ = false;
  std::map<Key, Entry> entries_;
  int64_t budget_ = 0;
  int64_t held_ = 0;
};

}  // namespace fletch
