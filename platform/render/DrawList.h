// One frame's drawing as a list of SDL operations (fills, copies, triangles) in the order they
// are drawn, each with the screen pixels it may touch. The renderer records a frame first and
// plays it afterwards, so that it can tell from the last frame's list which parts of the
// screen changed, and draw only those where the frame persists (SDL's software renderer).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fletch {

struct DrawOp {
  enum class Kind : uint8_t { Clear, Fill, Copy, Geometry };
  Kind kind = Kind::Fill;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_Color color{255, 255, 255, 255};
  SDL_Texture* texture = nullptr;
  // The picture's own pixels (ARGB8888) when it is drawn whole from a picture of its own (on
  // the software renderer, instead of a texture); a scaled copy of it may be kept pre-scaled.
  // Null for glyphs and atlas pages.
  SDL_Surface* pixels = nullptr;
  // Changes whenever the texture's texels may have changed under the same handle (a label
  // drawn again, a picture replaced at the same address).
  uint64_t content = 0;
  // Who drew it (object, camera, piece), to find it again in the next frame's list.
  uint64_t key = 0;
  SDL_Rect src{};  // Copy: texels of the texture
  // Copy: SDL_FLIP_HORIZONTAL and SDL_FLIP_VERTICAL bits, the copy mirrored within dst.
  uint8_t flip = SDL_FLIP_NONE;
  SDL_Rect dst{};                        // Fill, Copy: screen pixels, top-left origin, whole pixels
  int firstVertex = 0, vertexCount = 0;  // Geometry: four corners a quad
  SDL_Rect bounds{};  // the pixels it may touch, within the screen; empty when it touches none
  // What it may paint: its camera's viewport (the screen for most), for a copy of part of a
  // picture only that part.
  SDL_Rect clip{};
};

class DrawList {
 public:
  // Starts a frame of `screen` pixels.
  void begin(SDL_Point screen);
  SDL_Point screen() const { return screen_; }
  // What is recorded from now on is given in the pixels of `view` (a camera's viewport, top-left
  // origin): moved there and cut to it. begin sets the whole screen.
  void setView(const SDL_Rect& view) { view_ = view; }

  // The whole screen in one opaque colour.
  void clear(uint64_t key, SDL_Color color);
  // A rectangle of one colour (blend NONE paints it over whatever is there).
  void fill(uint64_t key, const SDL_Rect& dst, SDL_Color color, SDL_BlendMode blend);
  // `src` texels of `texture` onto `dst`, tinted by `color`, mirrored by `flip`; only the
  // part within `piece` (in the same pixels as `dst`) when one is given.
  void copy(uint64_t key, SDL_Texture* texture, SDL_Surface* pixels, uint64_t content,
            const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color, SDL_BlendMode blend,
            uint8_t flip = SDL_FLIP_NONE, const SDL_Rect* piece = nullptr);
  // Quads of four corners each (corners 0, 1, 2 and 1, 3, 2 make its two triangles).
  // `pixels`: the picture's own, when the texture holds all of it (as for a copy).
  void quads(uint64_t key, SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners,
             int count, SDL_BlendMode blend, SDL_Surface* pixels = nullptr);

  // What is recorded from now on is drawn over the scene (the adverts), apart from its counts.
  void beginOverlays() { overlaysFrom_ = ops_.size(); }
  // The index of the first overlay operation (the size when there are none).
  size_t overlaysFrom() const { return std::min(overlaysFrom_, ops_.size()); }

  const std::vector<DrawOp>& ops() const { return ops_; }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }

  // Whether two operations, each from its own list, paint the very same pixels.
  static bool samePaint(const DrawOp& a, const DrawList& inA, const DrawOp& b, const DrawList& inB);

 private:
  // An operation of `kind` in the current view, its kind's own parts still to be set.
  DrawOp start(DrawOp::Kind kind, uint64_t key, SDL_Color color, SDL_BlendMode blend) const;
  // Records `op` when it touches any pixel.
  void add(const DrawOp& op);
  SDL_Rect visible(const SDL_Rect& r) const;
  // `r` in the current view, moved to the screen.
  SDL_Rect placed(const SDL_Rect& r) const { return {r.x + view_.x, r.y + view_.y, r.w, r.h}; }
  SDL_Point screen_{0, 0};
  SDL_Rect view_{};
  size_t overlaysFrom_ = 0;
  std::vector<DrawOp> ops_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace fletch
