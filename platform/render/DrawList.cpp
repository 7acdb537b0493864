#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fletch {

void DrawList::begin(SDL_Point screen) {
  screen_ = screen;
  view_ = {0, 0, screen.x, screen.y};
  ops_.clear();
  vertices_.clear();
  // Stands for no overlays yet: overlaysFrom cuts it to the list's size, so everything counts as
  // the scene until beginOverlays.
  overlaysFrom_ = SIZE_MAX;
}

DrawOp DrawList::start(DrawOp::Kind kind, uint64_t key, SDL_Color color,
                       SDL_BlendMode blend) const {
  DrawOp op;
  op.kind = kind;
  op.key = key;
  op.color = color;
  op.blend = blend;
  op.clip = view_;
  return op;
}

void DrawList::add(const DrawOp& op) {
  if (!SDL_RectEmpty(&op.bounds)) ops_.push_back(op);
}

void DrawList::clear(uint64_t key, SDL_Color color) {
  DrawOp op = start(DrawOp::Kind::Clear, key, color, SDL_BLENDMODE_NONE);
  op.dst = op.bounds = op.clip = {0, 0, screen_.x, screen_.y};
  add(op);
}

SDL_Rect DrawList::visible(const SDL_Rect& r) const {
  SDL_Rect all{0, 0, screen_.x, screen_.y}, in{}, out{};
  // The view may reach past the screen, so it is cut first. On a 320 by 180 screen, the view {200,
  // 100, 200, 100} becomes {200, 100, 120, 80}, and {180, 90, 50, 50} then shows as {200, 100, 30,
  // 40}.
  if (!SDL_IntersectRect(&view_, &all, &in) || !SDL_IntersectRect(&r, &in, &out)) return {};
  return out;
}

void DrawList::fill(uint64_t key, const SDL_Rect& dst, SDL_Color color, SDL_BlendMode blend) {
  DrawOp op = start(DrawOp::Kind::Fill, key, color, blend);
  op.dst = placed(dst);
  op.bounds = visible(op.dst);
  add(op);
}

void DrawList::copy(uint64_t key, SDL_Texture* texture, SDL_Surface* pixels, uint64_t content,
                    const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color, SDL_BlendMode blend,
                    uint8_t flip, const SDL_Rect* piece) {
  if (src.w <= 0 || src.h <= 0) return;
  DrawOp op = start(DrawOp::Kind::Copy, key, color, blend);
  op.texture = texture;
  op.pixels = pixels;
  op.content = content;
  op.src = src;
  op.flip = flip;
  op.dst = placed(dst);
  if (piece) {
    SDL_Rect at = placed(*piece);
    if (!SDL_IntersectRect(&view_, &at, &op.clip)) return;
  }
  SDL_Rect shown = visible(op.dst);
  if (!SDL_IntersectRect(&shown, &op.clip, &op.bounds)) return;
  add(op);
}

void DrawList::quads(uint64_t key, SDL_Texture* texture, uint64_t content,
                     const SDL_Vertex* corners, int count, SDL_BlendMode blend,
                     SDL_Surface* pixels) {
  if (count <= 0) return;
  float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
  for (int i = 1; i < count * 4; ++i) {
    x0 = std::min(x0, corners[i].position.x), x1 = std::max(x1, corners[i].position.x);
    y0 = std::min(y0, corners[i].position.y), y1 = std::max(y1, corners[i].position.y);
  }
  // A pixel is painted when its centre is inside a triangle: the box of the corners, widened
  // to whole pixels, holds every such pixel.
  // A turned quad kept drawn is placed on whole pixels, up to half a pixel off: one more
  // pixel all round.
  int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
  SDL_Rect box{left, top, int(std::ceil(x1)) - left + 2, int(std::ceil(y1)) - top + 2};
  DrawOp op = start(DrawOp::Kind::Geometry, key, corners[0].color, blend);
  op.texture = texture;
  op.pixels = pixels;
  op.content = content;
  op.bounds = visible(placed(box));
  if (SDL_RectEmpty(&op.bounds)) return;
  op.firstVertex = int(vertices_.size());
  op.vertexCount = count * 4;
  for (int i = 0; i < count * 4; ++i) {
    SDL_Vertex v = corners[i];
    v.position.x += float(view_.x);
    v.position.y += float(view_.y);
    vertices_.push_back(v);
  }
  add(op);
}

bool DrawList::samePaint(const DrawOp& a, const DrawList& inA, const DrawOp& b,
                         const DrawList& inB) {
  auto sameRect = [](const SDL_Rect& p, const SDL_Rect& q) {
    return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
  };
  auto sameColor = [](SDL_Color p, SDL_Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  };
  if (a.kind != b.kind || a.blend != b.blend || !sameColor(a.color, b.color) ||
      a.texture != b.texture || a.pixels != b.pixels || a.content != b.content ||
      !sameRect(a.bounds, b.bounds) || !sameRect(a.clip, b.clip))
    return false;
  switch (a.kind) {
    case DrawOp::Kind::Clear:
    case DrawOp::Kind::Fill:
      return sameRect(a.dst, b.dst);
    case DrawOp::Kind::Copy:
      return sameRect(a.src, b.src) && sameRect(a.dst, b.dst) && a.flip == b.flip;
    case DrawOp::Kind::Geometry:
      break;
  }
  if (a.vertexCount != b.vertexCount) return false;
  // SDL_Vertex is floats and bytes without padding: equal bytes, equal corners.
  return std::memcmp(inA.vertices_.data() + a.firstVertex, inB.vertices_.data() + b.firstVertex,
                     sizeof(SDL_Vertex) * size_t(a.vertexCount)) == 0;
}

}  // namespace fletch
