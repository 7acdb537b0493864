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
  if (SDL_GetRendererInfo(&renderer_, &info) == 0) {
    if (info.max_texture_width > 0) side_ = std::min(side_, info.max_texture_width);
    if (info.max_texture_height > 0) side_ = std::min(side_, info.max_texture_height);
  }
}

std::optional<SDL_Point> TextureAtlas::findRoom(Page& p, int w, int h) {
  // The lowest row the block fits in wastes the least height.
  Shelf* best = nullptr;
  for (Shelf& s : p.shelves)
    if (s.height >= h && s.x + w <= side_ && (!best || s.height < best->height)) best = &s;
  // A row much taller than the block would waste most of its height: a new row is better.
  if (best && best->height > 2 * h + 8) {
    int top = p.shelves.empty() ? 0 : p.shelves.back().y + p.shelves.back().height;
    if (top + h <= side_) best = nullptr;
  }
  if (!best) {
    int top = p.shelves.empty() ? 0 : p.shelves.back().y + p.shelves.back().height;
    if (top + h > side_) return std::nullopt;
    p.shelves.push_back({top, h, 0});
    best = &p.shelves.back();
  }
  SDL_Point at{best->x, best->y};
  best->x += w;
  return at;
}

std::optional<TextureRegion> TextureAtlas::place(SDL_Surface* pixels, int& page) {
  if (!pixels || pixels->w < 1 || pixels->h < 1) return std::nullopt;
  const int w = pixels->w + 2 * kPadding, h = pixels->h + 2 * kPadding;
  if (pixels->w > side_ / 2 || pixels->h > side_ / 2) return std::nullopt;
  std::optional<SDL_Point> at;
  for (page = 0; page < int(pages_.size()) && !at; ++page) at = findRoom(pages_[page], w, h);
  if (at) {
    --page;
  } else {
    TextureHandle texture(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, side_, side_));
    if (!texture) return std::nullopt;
    pages_.push_back({std::move(texture), {}});
    page = int(pages_.size()) - 1;
    at = findRoom(pages_.back(), w, h);
    if (!at) return std::nullopt;
  }
  SurfaceHandle framed = withBorder(pixels);
  if (!framed) return std::nullopt;
  SDL_Rect block{at->x, at->y, w, h};
  SDL_Texture* texture = pages_[page].texture.get();
  if (SDL_UpdateTexture(texture, &block, framed->pixels, framed->pitch) != 0) return std::nullopt;
  return TextureRegion{
      texture, {at->x + kPadding, at->y + kPadding, pixels->w, pixels->h}, side_, side_};
}

void TextureAtlas::emptyPage(int page) {
  if (page >= 0 && page < int(pages_.size())) pages_[page].shelves.clear();
}

}  // namespace fletch
