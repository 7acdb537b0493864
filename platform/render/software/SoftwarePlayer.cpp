#include "platform/render/software/SoftwarePlayer.h"

#include <algorithm>
#include <tuple>

namespace fletch {

namespace {

bool stretched(const DrawOp& op) {
  return op.kind == DrawOp::Kind::Copy && (op.src.w != op.dst.w || op.src.h != op.dst.h);
}

// One textured quad drawn as triangles: turned, or scrolled on an atlas.
bool turnedQuad(const DrawOp& op) {
  return op.kind == DrawOp::Kind::Geometry && (op.texture || op.pixels) && op.vertexCount == 4;
}

bool white(SDL_Color c) {
  return c.r == 255 && c.g == 255 && c.b == 255;
}

// Whether `outer` holds all of `inner`.
bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  SDL_Rect in{};
  return SDL_IntersectRect(&outer, &inner, &in) && SDL_RectEquals(&in, &inner);
}

SDL_Rect offset(SDL_Rect r, int dx, int dy) {
  return {r.x + dx, r.y + dy, r.w, r.h};
}

}  // namespace

SoftwarePlayer::SoftwarePlayer(SdlDrawing& sdl, SDL_Surface& frame, StraightPaths paths,
                               StraightDrawing* drawing)
    : sdl_(sdl),
      ownDrawing_(drawing ? nullptr : std::make_unique<StraightDrawing>()),
      frame_(sdl.renderer(), frame, drawing ? *drawing : *ownDrawing_, paths),
      turned_(sdl.renderer()) {}

void SoftwarePlayer::beginFrame(const DrawList& list) {
  fresh_.clear();
  const SDL_Point screen = list.screen();
  // Two screens' worth of stretched pictures at most: enough for a scene's backdrop.
  scaled_.setBudget(2 * int64_t(screen.x) * int64_t(screen.y));
  turned_.setBudget(int64_t(screen.x) * int64_t(screen.y));
  const auto& ops = list.ops();
  for (const DrawOp& op : ops)
    if (turnedQuad(op) &&
        turned_.note(textureOf(op), op.content, list.vertices().data() + op.firstVertex))
      fresh_.push_back(op.bounds);
  // Whole stretches first: a frame drawn in parts shows them exactly only from the cache.
  // The parts on screen of larger pictures get what budget is left.
  for (bool whole : {true, false})
    for (const DrawOp& op : ops)
      if (cached(op) && op.pixels) {
        ScaledPictureCache::Key key = keyOf(op, screen);
        if ((key.part.w == key.size.x && key.part.h == key.size.y) == whole) scaled_.note(key);
      }
}

bool SoftwarePlayer::stretchedStraight(const DrawOp& op) const {
  return stretched(op) && op.blend == SDL_BLENDMODE_NONE && op.flip == SDL_FLIP_NONE &&
         white(op.color) && frame_.stretches(op.pixels);
}

bool SoftwarePlayer::cached(const DrawOp& op) const {
  if (op.kind != DrawOp::Kind::Copy) return false;
  // An unblended stretch is drawn straight into the frame, as fast as a copy of a kept one.
  return op.flip != SDL_FLIP_NONE || (stretched(op) && !stretchedStraight(op));
}

void SoftwarePlayer::endFrame() {
  scaled_.endFrame();
  turned_.endFrame();
  textures_.endFrame();
}

void SoftwarePlayer::clear() {
  scaled_.clear();
  turned_.clear();
  textures_.clear();
}

SDL_Texture* SoftwarePlayer::textureOf(const DrawOp& op) {
  if (op.texture || !op.pixels) return op.texture;
  auto noted = textures_.note({op.pixels, op.content});
  TextureHandle& texture = noted.slot.entry;
  if (!texture) {
    texture.reset(SDL_CreateTextureFromSurface(&sdl_.renderer(), op.pixels));
    if (!texture) sdl_.refused();
  }
  return texture.get();
}

ScaledPictureCache::Key SoftwarePlayer::keyOf(const DrawOp& op, SDL_Point screen) const {
  ScaledPictureCache::Key key{op.pixels, op.content, op.src,  {op.dst.w, op.dst.h},
                              {},        op.flip,    op.blend};
  int64_t whole = int64_t(op.dst.w) * int64_t(op.dst.h);
  // A mirrored copy is kept whole whatever its size, and so is a stretch no larger than the
  // screen: a scrolling backdrop then copies out of the same stretch however it moves.
  if (op.flip != SDL_FLIP_NONE || whole <= int64_t(screen.x) * int64_t(screen.y)) {
    key.part = {0, 0, op.dst.w, op.dst.h};
  } else {
    // A larger picture keeps only what the screen shows of it.
    key.part = offset(op.bounds, -op.dst.x, -op.dst.y);
  }
  return key;
}

bool SoftwarePlayer::copyKept(const DrawOp& op, SDL_Point screen, const SDL_Rect& part,
                              const SDL_Rect& dst) {
  if (!op.pixels) return false;
  const ScaledPictureCache::Key key = keyOf(op, screen);
  SDL_Surface* kept = scaled_.find(key);
  if (!kept) return false;
  SDL_SetSurfaceColorMod(kept, op.color.r, op.color.g, op.color.b);
  SDL_SetSurfaceAlphaMod(kept, op.color.a);
  if (!frame_.blit(kept, offset(part, -key.part.x, -key.part.y), dst)) sdl_.refused();
  return true;
}

void SoftwarePlayer::copy(const DrawOp& op, const SDL_Rect& area, SDL_Point screen) {
  SDL_Rect dst{};
  if (!SDL_IntersectRect(&op.dst, &area, &dst)) return;
  const SDL_Rect part = offset(dst, -op.dst.x, -op.dst.y);  // of the copy's whole size
  if (cached(op) && copyKept(op, screen, part, dst)) return;
  if (stretchedStraight(op)) {
    frame_.stretch(op.pixels, op.src, {op.dst.w, op.dst.h}, part, {op.dst.x, op.dst.y});
    return;
  }
  if (op.flip != SDL_FLIP_NONE) {
    // Not kept (over the budget): SDL mirrors it whole, clipped to the part.
    if (SDL_Texture* texture = textureOf(op)) {
      sdl_.clip(&area);
      sdl_.copy(texture, op, op.src, op.dst, true);
    }
    return;
  }
  const SDL_Rect src = stretched(op)
                           ? ScaledPictureCache::texelsUnder(op.src, {op.dst.w, op.dst.h}, part)
                           : offset(part, op.src.x, op.src.y);
  if (op.texture || !op.pixels) return sdl_.copy(op.texture, op, src, dst, false);
  // A picture's own pixels, as SDL's software renderer copies a texture's.
  SDL_SetSurfaceBlendMode(op.pixels, op.blend);
  SDL_SetSurfaceColorMod(op.pixels, op.color.r, op.color.g, op.color.b);
  SDL_SetSurfaceAlphaMod(op.pixels, op.color.a);
  if (!frame_.blit(op.pixels, src, dst)) sdl_.refused();
}

void SoftwarePlayer::play(const DrawList& list, const SDL_Rect* area) {
  const SDL_Point screen = list.screen();
  const SDL_Rect whole{0, 0, screen.x, screen.y};
  const SDL_Rect& within = area ? *area : whole;
  const auto& ops = list.ops();
  // What lies under the last operation that paints all of the part is never seen.
  size_t first = ops.size();
  for (SDL_Rect solid{}; first > 0; --first)
    if (solidPart(ops[first - 1], screen, solid) && holds(solid, within)) break;
  if (first > 0) --first;
  // Nor are the rows that opaque ones drawn after it paint across its whole width.
  solids_.clear();
  for (size_t i = first; i < ops.size(); ++i) {
    SDL_Rect r{};
    if (solidPart(ops[i], screen, r) && SDL_IntersectRect(&r, &within, &r))
      solids_.push_back({i, r});
  }
  for (size_t i = first; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    // What it may paint here: the part being drawn, within its camera's viewport.
    SDL_Rect limit;
    if (!SDL_IntersectRect(&within, &op.clip, &limit) || !SDL_HasIntersection(&op.bounds, &limit))
      continue;
    for (const SDL_Rect& band : uncovered(i, limit)) drawOp(list, op, band, whole, screen);
  }
  sdl_.clip(nullptr);
}

const std::vector<SDL_Rect>& SoftwarePlayer::uncovered(size_t index, const SDL_Rect& limit) {
  bands_.assign(1, limit);
  // Rows of `limit` that the solid rows after it cover side by side, edge to edge.
  covered_.clear();
  for (const Solid& s : solids_) {
    if (s.index <= index) continue;
    SDL_Rect r{};
    if (!SDL_IntersectRect(&s.rect, &limit, &r)) continue;
    covered_.push_back(r);
  }
  if (covered_.empty()) return bands_;
  // Pieces with the same rows join when they touch; one as wide as the limit covers its rows.
  std::sort(covered_.begin(), covered_.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return std::tie(a.y, a.h, a.x) < std::tie(b.y, b.h, b.x);
  });
  rows_.clear();
  for (size_t k = 0; k < covered_.size();) {
    const SDL_Rect& r = covered_[k];
    int reach = r.x, from = r.x;
    size_t m = k;
    for (; m < covered_.size() && covered_[m].y == r.y && covered_[m].h == r.h; ++m)
      if (covered_[m].x <= reach) reach = std::max(reach, covered_[m].x + covered_[m].w);
    if (from <= limit.x && reach >= limit.x + limit.w) rows_.push_back({r.y, r.y + r.h});
    k = m;
  }
  if (rows_.empty()) return bands_;
  std::sort(rows_.begin(), rows_.end());
  // What is left of the limit between the covered rows, top to bottom.
  bands_.clear();
  int top = limit.y;
  const int bottom = limit.y + limit.h;
  for (const auto& [a, b] : rows_) {
    if (a > top) bands_.push_back({limit.x, top, limit.w, std::min(a, bottom) - top});
    top = std::max(top, b);
    if (top >= bottom) break;
  }
  if (top < bottom) bands_.push_back({limit.x, top, limit.w, bottom - top});
  return bands_;
}

bool SoftwarePlayer::solidPart(const DrawOp& op, SDL_Point screen, SDL_Rect& out) const {
  switch (op.kind) {
    case DrawOp::Kind::Clear:
      out = op.bounds;
      return true;
    case DrawOp::Kind::Fill:
      out = op.bounds;
      return op.blend == SDL_BLENDMODE_NONE;
    case DrawOp::Kind::Copy: {
      if (op.blend == SDL_BLENDMODE_NONE) {
        out = op.bounds;
        return true;
      }
      // A blended copy out of a kept stretch hides what is under its opaque rows.
      if (!cached(op) || !op.pixels || op.color.a != 255) return false;
      const ScaledPictureCache::Key key = keyOf(op, screen);
      const auto [from, to] = scaled_.solidRows(key);
      if (to <= from) return false;
      SDL_Rect rows{op.dst.x + key.part.x, op.dst.y + key.part.y + from, key.part.w, to - from};
      return SDL_IntersectRect(&rows, &op.bounds, &out) == SDL_TRUE;
    }
    case DrawOp::Kind::Geometry:
      break;
  }
  return false;
}

void SoftwarePlayer::drawOp(const DrawList& list, const DrawOp& op, const SDL_Rect& limit,
                            const SDL_Rect& whole, SDL_Point screen) {
  const bool cut = !SDL_RectEquals(&limit, &whole);
  // Copies and fills are cut here; triangles are clipped by SDL.
  sdl_.clip(cut && op.kind == DrawOp::Kind::Geometry ? &limit : nullptr);
  switch (op.kind) {
    case DrawOp::Kind::Clear:
      sdl_.clear(op.color, cut ? &limit : nullptr);
      break;
    case DrawOp::Kind::Fill: {
      SDL_Rect r{};
      if (!SDL_IntersectRect(&op.dst, &limit, &r)) break;
      if (op.blend == SDL_BLENDMODE_BLEND && frame_.blendedFill(r, op.color)) break;
      sdl_.fill(op, r);
      break;
    }
    case DrawOp::Kind::Copy:
      copy(op, limit, screen);
      break;
    case DrawOp::Kind::Geometry: {
      const SDL_Vertex* corners = list.vertices().data() + op.firstVertex;
      if (turnedQuad(op)) {
        // A kept quad's texels are already tinted; what is not the quad is clear.
        if (const TurnedQuadCache::Placed kept = turned_.find(textureOf(op), op.content, corners)) {
          SDL_Rect dst{};
          if (SDL_IntersectRect(&kept.dst, &limit, &dst) &&
              !frame_.blit(kept.surface, offset(dst, -kept.dst.x, -kept.dst.y), dst))
            sdl_.refused();
          break;
        }
        // A picture that turns from frame to frame, straight into the frame.
        if (op.pixels && frame_.quad(corners, op.pixels, op.blend, limit)) break;
      }
      sdl_.quads(list, op, textureOf(op));
      break;
    }
  }
}

}  // namespace fletch
