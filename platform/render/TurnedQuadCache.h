// Turned quads (a slope's ground tiles, a thrown weapon mid-turn) that SDL's software renderer
// would rasterise as two triangles every frame, kept drawn into a texture of their own while
// their turn, size, picture and tint stay the same, so that each frame copies them: a camera
// moving over a slope of tiles then costs copies, not triangles. A kept quad is placed on
// whole pixels (the triangles follow its corners to a fraction of one); its texture holds the
// triangles' texels as they are, alpha included, and is blended as the triangles would be.
// An entry is made the second frame in a row its quad is drawn and dropped the first frame
// it is not.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class TurnedQuadCache {
 public:
  // Where a kept quad lands: `texture` copied whole with its top-left corner at `at`.
  struct Placed {
    SDL_Texture* texture = nullptr;
    SDL_Rect dst{};
    explicit operator bool() const { return texture != nullptr; }
  };

  explicit TurnedQuadCache(SDL_Renderer& renderer) : renderer_(renderer) {}

  // At most `pixels` pixels held in all.
  void setBudget(int64_t pixels) { budget_ = pixels; }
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
    TextureHandle texture;
    SDL_Point origin{};  // where the first corner sits in the texture, whole pixels
    SDL_Point size{};
    bool drawn = true;
  };
  static Key keyOf(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners);
  bool make(const Key& key, const SDL_Vertex* corners, Entry& e);

  SDL_Renderer& renderer_;
  std::map<Key, Entry> entries_;
  int64_t budget_ = 0;
  int64_t held_ = 0;
};

}  // namespace fletch
