// Large textures holding many pictures side by side, so that consecutive sprites of different
// pictures share one texture and a GPU renderer draws them in one call. Pictures go in rows
// (shelves) of a page, each framed by a border of copies of its edge texels so that linear
// filtering at its edge never reads its neighbour. Pages are made when a picture needs room.
// Room can be given back block by block (text whose words change), or a whole page at once.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

// Where a picture's texels lie: all of a texture of its own, or a rectangle of an atlas page.
struct TextureRegion {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};  // in the texture's texels, top-left origin
  int textureWidth = 0, textureHeight = 0;
  // The texels as a surface where the renderer keeps them in memory (a picture on the software
  // renderer, which has no texture then), else null. Lives as long as its picture's entry.
  SDL_Surface* pixels = nullptr;
  // All of the texture: a picture's own, not a place on an atlas page.
  bool wholeTexture() const { return rect.w == textureWidth && rect.h == textureHeight; }
  explicit operator bool() const { return texture != nullptr || pixels != nullptr; }
};

class TextureAtlas {
 public:
  // Border around each picture, in texels.
  static constexpr int kPadding = 2;

  // Pages of `pageSide` × `pageSide` texels (less if the renderer cannot make them that big).
  TextureAtlas(SDL_Renderer& renderer, int pageSide = 2048);

  // Copies the ARGB8888 `pixels` into free room of a page and says where (and which page, in
  // `page`); nothing when the picture is larger than half a page, or when no page has room
  // and none can (or, without `mayOpenPage`, may) be made.
  std::optional<TextureRegion> place(SDL_Surface* pixels, int& page, bool mayOpenPage = true);
  // Whether a picture of w × h texels can go on a page at all.
  bool fits(int w, int h) const { return w >= 1 && h >= 1 && w <= side_ / 2 && h <= side_ / 2; }
  // Gives back the room of one picture placed on `page` (`rect` as place gave it): later
  // pictures may take it. Its texels must not be drawn any more.
  void release(int page, const SDL_Rect& rect);
  // Gives all room of `page` back: no picture on it is drawn any more.
  void emptyPage(int page);
  // Texels of `page` still free for pictures, borders included (tests of giving room back).
  int64_t freeArea(int page) const;
  // Drops every page (the device lost them).
  void clear() { pages_.clear(); }
  int pageCount() const { return int(pages_.size()); }
  int pageSide() const { return side_; }

 private:
  // A free stretch of a row.
  struct Span {
    int x, w;
  };
  struct Shelf {
    int y, height;
    std::vector<Span> free;  // left to right, never touching each other
  };
  struct Page {
    TextureHandle texture;
    std::vector<Shelf> shelves;
  };
  // Room for a w × h block on `p`, or nothing.
  std::optional<SDL_Point> findRoom(Page& p, int w, int h);

  SDL_Renderer& renderer_;
  int side_;
  std::vector<Page> pages_;
};

}  // namespace fletch
