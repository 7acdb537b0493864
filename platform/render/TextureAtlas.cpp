/*
 * Packs pictures into large shared textures, each page divided into rows (shelves) that list their
 * free stretches from left to right. Placing a picture tries the open pages in order, opens
 * another if allowed, then uploads the pixels with a border around them. Releasing takes the
 * picture's inner rectangle, works out the bordered block again and joins it to the free stretches
 * beside it. The renderer is held by reference and must outlive the atlas.
 */
#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace fletch {

namespace {

// `pixels` framed by kPadding copies of its edge texels on every side.
SurfaceHandle withBorder(SDL_Surface* pixels) {
  const int pad = TextureAtlas::kPadding, w = pixels->w, h = pixels->h;
  SurfaceHandle out(
      SDL_CreateRGBSurfaceWithFormat(0, w + 2 * pad, h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return out;
  if (SDL_MUSTLOCK(pixels)) SDL_LockSurface(pixels);
  // Coordinates outside the picture clamp to its nearest edge texel: with w = 4, x = -1 reads
  // column 0 and x = 4 reads column 3. Texels are read as 32-bit values, so the surface must have
  // four bytes a pixel.
  auto src = [&](int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                           y * pixels->pitch)[x];
  };
  for (int y = 0; y < out->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) row[x] = src(x - pad, y - pad);
  }
  if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
  return out;
}

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer& renderer, int pageSide)
    : renderer_(renderer), side_(pageSide) {
  SDL_RendererInfo info{};
  // A reported maximum of 0 sets no limit, and if the query fails the requested side stands.
  if (SDL_GetRendererInfo(&renderer_, &info) == 0) {
    if (info.max_texture_width > 0) side_ = std::min(side_, info.max_texture_width);
    if (info.max_texture_height > 0) side_ = std::min(side_, info.max_texture_height);
  }
}

// Takes w by h texels, border included, out of the page and returns their top left corner. w must
// be at most side_, since a fresh row's width is not checked.
std::optional<SDL_Point> TextureAtlas::findRoom(Page& p, int w, int h) {
  auto top = [&] { return p.shelves.empty() ? 0 : p.shelves.back().y + p.shelves.back().height; };
  // The lowest row the block fits in wastes the least height; in it, the first stretch wide
  // enough.
  Shelf* best = nullptr;
  size_t span = 0;
  for (Shelf& s : p.shelves) {
    if (s.height < h || (best && s.height >= best->height)) continue;
    for (size_t i = 0; i < s.free.size(); ++i)
      if (s.free[i].w >= w) {
        best = &s, span = i;
        break;
      }
  }
  // A row much taller than the block would waste most of its height: a new row is better.
  if (best && best->height > 2 * h + 8 && top() + h <= side_) best = nullptr;
  if (!best) {
    if (top() + h > side_) return std::nullopt;
    p.shelves.push_back({top(), h, {{0, side_}}});
    // Taken only after push_back, which may move the shelves in memory.
    best = &p.shelves.back();
    span = 0;
  }
  Span& room = best->free[span];
  SDL_Point at{room.x, best->y};
  room.x += w;
  room.w -= w;
  // Zero-width stretches are not kept.
  if (room.w == 0) best->free.erase(best->free.begin() + std::ptrdiff_t(span));
  return at;
}

void TextureAtlas::release(int page, const SDL_Rect& rect) {
  if (page < 0 || page >= int(pages_.size())) return;
  std::vector<Shelf>& shelves = pages_[page].shelves;
  const int x = rect.x - kPadding, y = rect.y - kPadding, w = rect.w + 2 * kPadding;
  auto row = std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) {
    // A block starts at its row's y but may be lower than the row, hence equality for one and >=
    // for the other.
    return s.y == y && s.height >= rect.h + 2 * kPadding;
  });
  if (row == shelves.end() || x < 0 || x + w > side_) return;
  std::vector<Span>& free = row->free;
  auto next = std::find_if(free.begin(), free.end(), [&](const Span& s) { return s.x >= x; });
  // Room already free (given back twice, or the page emptied since) is left as it is.
  if (next != free.end() && next->x < x + w) return;
  if (next != free.begin() && std::prev(next)->x + std::prev(next)->w > x) return;
  // Inserting at next keeps the list sorted by x, which the overlap tests and merging rely on.
  // With {0, 10} and {30, 20} free, giving back x = 10, w = 20 first joins the right neighbour to
  // make {10, 40}, then the left to make {0, 50}.
  next = free.insert(next, {x, w});
  if (std::next(next) != free.end() && next->x + next->w == std::next(next)->x) {
    next->w += std::next(next)->w;
    free.erase(std::next(next));
  }
  if (next != free.begin() && std::prev(next)->x + std::prev(next)->w == next->x) {
    std::prev(next)->w += next->w;
    free.erase(next);
  }
  // Empty rows at the top of the page go, so that blocks of any height can use it again.
  while (!shelves.empty() && shelves.back().free.size() == 1 && shelves.back().free[0].w == side_)
    shelves.pop_back();
}

// Counts the unused height beyond the last row plus the free stretches at full row height. The
// area may be scattered, so a large result does not promise that a block of that size fits.
int64_t TextureAtlas::freeArea(int page) const {
  if (page < 0 || page >= int(pages_.size())) return 0;
  const auto& shelves = pages_[page].shelves;
  int64_t area =
      int64_t(side_) * (side_ - (shelves.empty() ? 0 : shelves.back().y + shelves.back().height));
  for (const Shelf& s : shelves)
    for (const Span& f : s.free) area += int64_t(f.w) * s.height;
  return area;
}

std::optional<TextureRegion> TextureAtlas::place(SDL_Surface* pixels, int& page, bool mayOpenPage) {
  if (!pixels || !fits(pixels->w, pixels->h)) return std::nullopt;
  const int w = pixels->w + 2 * kPadding, h = pixels->h + 2 * kPadding;
  std::optional<SDL_Point> at;
  for (page = 0; page < int(pages_.size()) && !at; ++page) at = findRoom(pages_[page], w, h);
  if (at) {
    // The loop steps page once more after a find, so room found on page 0 leaves it at 1.
    --page;
  } else {
    if (!mayOpenPage) return std::nullopt;
    TextureHandle texture(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, side_, side_));
    if (!texture) return std::nullopt;
    pages_.push_back({std::move(texture), {}});
    page = int(pages_.size()) - 1;
    at = findRoom(pages_.back(), w, h);
    if (!at) return std::nullopt;
  }
  const SDL_Rect inner{at->x + kPadding, at->y + kPadding, pixels->w, pixels->h};
  SurfaceHandle framed = withBorder(pixels);
  SDL_Rect block{at->x, at->y, w, h};
  SDL_Texture* texture = pages_[page].texture.get();
  if (!framed || SDL_UpdateTexture(texture, &block, framed->pixels, framed->pitch) != 0) {
    // The room was already taken, so a failed upload gives it back.
    release(page, inner);
    return std::nullopt;
  }
  return TextureRegion{texture, inner, side_, side_};
}

void TextureAtlas::emptyPage(int page) {
  // Forgets the rows but keeps the texture, so regions handed out earlier from this page may be
  // overwritten by later placements.
  if (page >= 0 && page < int(pages_.size())) pages_[page].shelves.clear();
}

}  // namespace fletch
