#include "platform/render/DrawPlayer.h"

#include "platform/render/StraightQuad.h"

namespace fletch {

DrawPlayer::DrawPlayer(SDL_Renderer& renderer, bool software)
    : renderer_(renderer), software_(software), scaled_(renderer), turned_(renderer) {}

namespace {

bool stretched(const DrawOp& op) {
  return op.kind == DrawOp::Kind::Copy && (op.src.w != op.dst.w || op.src.h != op.dst.h);
}

// One textured quad drawn as triangles: turned, or scrolled on an atlas.
bool turnedQuad(const DrawOp& op) {
  return op.kind == DrawOp::Kind::Geometry && op.texture && op.vertexCount == 4;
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

void DrawPlayer::beginFrame(const DrawList& list, SDL_Surface* target) {
  target_ = software_ ? target : nullptr;
  // The counts are the whole frame's, however much of it is drawn again.
  quads_ = batches_ = 0;
  fresh_.clear();
  runOpen_ = false;
  const auto& ops = list.ops();
  for (size_t i = 0; i < list.overlaysFrom(); ++i) {
    const DrawOp& op = ops[i];
    // A clear, or a change of viewport, ends a run.
    if (op.kind == DrawOp::Kind::Clear || (i > 0 && !SDL_RectEquals(&op.clip, &ops[i - 1].clip)))
      runOpen_ = false;
    if (op.kind == DrawOp::Kind::Clear) continue;
    quads_ += op.kind == DrawOp::Kind::Geometry ? op.vertexCount / 4 : 1;
    noteRun(op.texture, op.blend);
  }
  if (!software_) return;
  SDL_Point screen = list.screen();
  // Two screens' worth of stretched pictures at most: enough for a scene's backdrop.
  scaled_.setBudget(2 * int64_t(screen.x) * int64_t(screen.y));
  turned_.setBudget(int64_t(screen.x) * int64_t(screen.y));
  turned_.setStraight(target_ != nullptr);
  for (const DrawOp& op : ops)
    if (turnedQuad(op) &&
        turned_.note(op.texture, op.content, list.vertices().data() + op.firstVertex))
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

bool DrawPlayer::stretchedStraight(const DrawOp& op) const {
  return target_ && stretched(op) && op.blend == SDL_BLENDMODE_NONE && op.flip == SDL_FLIP_NONE &&
         white(op.color) && NearestStretch::fits(op.pixels, target_);
}

bool DrawPlayer::cached(const DrawOp& op) const {
  if (op.kind != DrawOp::Kind::Copy) return false;
  // An unblended stretch is drawn straight into the frame, as fast as a copy of a kept one.
  return op.flip != SDL_FLIP_NONE || (stretched(op) && !stretchedStraight(op));
}

void DrawPlayer::endFrame() {
  if (!software_) return;
  scaled_.endFrame();
  turned_.endFrame();
}

ScaledPictureCache::Key DrawPlayer::keyOf(const DrawOp& op, SDL_Point screen) const {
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

void DrawPlayer::noteRun(SDL_Texture* texture, SDL_BlendMode blend) {
  if (runOpen_ && texture == runTexture_ && blend == runBlend_) return;
  runOpen_ = true;
  runTexture_ = texture;
  runBlend_ = blend;
  ++batches_;
}

bool DrawPlayer::copyKept(const DrawOp& op, SDL_Point screen, const SDL_Rect& part,
                          const SDL_Rect& dst) {
  if (!op.pixels) return false;
  const ScaledPictureCache::Key key = keyOf(op, screen);
  SDL_Surface* kept = scaled_.find(key);
  if (!kept) return false;
  const SDL_Rect& at = key.part;
  SDL_Rect src = offset(part, -at.x, -at.y);
  if (!target_) {
    // SDL draws this frame into a texture of its own: the kept pixels go as one too.
    SDL_Texture* texture = scaled_.texture(key);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, op.blend);
    SDL_SetTextureColorMod(texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(texture, op.color.a);
    if (SDL_RenderCopy(&renderer_, texture, &src, &dst) != 0) failure_ = SDL_GetError();
    return true;
  }
  // Straight onto the screen's pixels, after what SDL has queued before it.
  SDL_RenderFlush(&renderer_);
  SDL_SetSurfaceColorMod(kept, op.color.r, op.color.g, op.color.b);
  SDL_SetSurfaceAlphaMod(kept, op.color.a);
  // SDL leaves its last clip on the pixels; the copy is cut to its part already.
  SDL_Rect clip{};
  SDL_GetClipRect(target_, &clip);
  SDL_SetClipRect(target_, nullptr);
  SDL_Rect to = dst;
  if (SDL_BlitSurface(kept, &src, target_, &to) != 0) failure_ = SDL_GetError();
  SDL_SetClipRect(target_, &clip);
  return true;
}

void DrawPlayer::copy(const DrawOp& op, const SDL_Rect& area, SDL_Point screen) {
  SDL_Texture* texture = op.texture;
  SDL_Rect dst = op.dst, src = op.src;
  if (software_) {
    if (!SDL_IntersectRect(&op.dst, &area, &dst)) return;
    SDL_Rect part = offset(dst, -op.dst.x, -op.dst.y);  // of the copy's whole size
    if (cached(op) && copyKept(op, screen, part, dst)) return;
    if (stretchedStraight(op)) {
      SDL_RenderFlush(&renderer_);
      straight_.draw(op.pixels, op.src, {op.dst.w, op.dst.h}, part, target_, {op.dst.x, op.dst.y});
      return;
    }
    if (op.flip != SDL_FLIP_NONE) {
      // Not kept (over the budget): SDL mirrors it, uncut.
      SDL_SetTextureBlendMode(texture, op.blend);
      SDL_SetTextureColorMod(texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(texture, op.color.a);
      if (SDL_RenderCopyEx(&renderer_, texture, &op.src, &op.dst, 0, nullptr,
                           SDL_RendererFlip(op.flip)) != 0)
        failure_ = SDL_GetError();
      return;
    }
    src = stretched(op) ? ScaledPictureCache::texelsUnder(op.src, {op.dst.w, op.dst.h}, part)
                        : offset(part, op.src.x, op.src.y);
  }
  SDL_SetTextureBlendMode(texture, op.blend);
  SDL_SetTextureColorMod(texture, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(texture, op.color.a);
  int rc = software_ || op.flip == SDL_FLIP_NONE
               ? SDL_RenderCopy(&renderer_, texture, &src, &dst)
               : SDL_RenderCopyEx(&renderer_, texture, &src, &dst, 0, nullptr,
                                  SDL_RendererFlip(op.flip));
  if (rc != 0) failure_ = SDL_GetError();
}

void DrawPlayer::setClip(const SDL_Rect* r) {
  bool same = r ? clipSet_ && SDL_RectEquals(r, &clip_) : !clipSet_;
  if (same) return;
  clipSet_ = r != nullptr;
  if (r) clip_ = *r;
  SDL_RenderSetClipRect(&renderer_, r);
}

void DrawPlayer::play(const DrawList& list, const SDL_Rect* area) {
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
  if (software_)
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
  setClip(nullptr);
}

const std::vector<SDL_Rect>& DrawPlayer::uncovered(size_t index, const SDL_Rect& limit) {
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

bool DrawPlayer::solidPart(const DrawOp& op, SDL_Point screen, SDL_Rect& out) const {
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

void DrawPlayer::drawOp(const DrawList& list, const DrawOp& op, const SDL_Rect& limit,
                        const SDL_Rect& whole, SDL_Point screen) {
  const bool cut = !SDL_RectEquals(&limit, &whole);
  // Copies and fills are cut in software; triangles, and everything on a GPU, are clipped.
  setClip(cut && (!software_ || op.kind == DrawOp::Kind::Geometry) ? &limit : nullptr);
  switch (op.kind) {
    case DrawOp::Kind::Clear: {
      SDL_SetRenderDrawColor(&renderer_, op.color.r, op.color.g, op.color.b, 255);
      if (cut) {
        SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(&renderer_, &limit);
      } else {
        SDL_RenderClear(&renderer_);
      }
      break;
    }
    case DrawOp::Kind::Fill: {
      SDL_Rect r = op.dst;
      if (software_ && !SDL_IntersectRect(&op.dst, &limit, &r)) break;
      SDL_SetRenderDrawBlendMode(&renderer_, op.blend);
      SDL_SetRenderDrawColor(&renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      if (SDL_RenderFillRect(&renderer_, &r) != 0) failure_ = SDL_GetError();
      break;
    }
    case DrawOp::Kind::Copy:
      copy(op, limit, screen);
      break;
    case DrawOp::Kind::Geometry: {
      const SDL_Vertex* corners = list.vertices().data() + op.firstVertex;
      const TurnedQuadCache::Placed kept = software_ && turnedQuad(op)
                                               ? turned_.find(op.texture, op.content, corners)
                                               : TurnedQuadCache::Placed{};
      // A kept quad's texels are already tinted; what is not the quad is clear.
      if (kept.surface && target_) {
        SDL_Rect dst;
        if (!SDL_IntersectRect(&kept.dst, &limit, &dst)) break;
        SDL_Rect src = offset(dst, -kept.dst.x, -kept.dst.y);
        // Straight onto the screen's pixels, after what SDL has queued, unclipped by SDL's
        // last clip: the copy is cut to its part already.
        SDL_RenderFlush(&renderer_);
        SDL_Rect clip{};
        SDL_GetClipRect(target_, &clip);
        SDL_SetClipRect(target_, nullptr);
        if (SDL_BlitSurface(kept.surface, &src, target_, &dst) != 0) failure_ = SDL_GetError();
        SDL_SetClipRect(target_, &clip);
        break;
      }
      if (kept.texture) {
        // Opaque pieces are copied unblended, SDL's fast path, the edges blended; the opaque
        // ones come first, so the texture's blend mode changes once.
        SDL_SetTextureColorMod(kept.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(kept.texture, 255);
        for (const TurnedQuadCache::Piece& piece : kept.pieces) {
          SDL_Rect on = offset(piece.src, kept.dst.x, kept.dst.y), dst;
          if (!SDL_IntersectRect(&on, &limit, &dst)) continue;
          SDL_Rect src = offset(dst, -kept.dst.x, -kept.dst.y);
          SDL_SetTextureBlendMode(kept.texture,
                                  piece.solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          if (SDL_RenderCopy(&renderer_, kept.texture, &src, &dst) != 0) failure_ = SDL_GetError();
        }
        break;
      }
      // A picture that turns from frame to frame, straight into the frame.
      if (software_ && turnedQuad(op) && target_ && op.pixels) {
        SDL_RenderFlush(&renderer_);
        if (StraightQuad::draw(corners, op.pixels, op.blend, limit, target_)) break;
      }
      const int quads = op.vertexCount / 4;
      indices_.clear();
      for (int q = 0; q < quads; ++q)
        for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(q * 4 + k);
      if (op.texture) {
        SDL_SetTextureBlendMode(op.texture, op.blend);
      } else {
        SDL_SetRenderDrawBlendMode(&renderer_, op.blend);
      }
      if (SDL_RenderGeometry(&renderer_, op.texture, corners, op.vertexCount, indices_.data(),
                             int(indices_.size())) != 0) {
        failure_ = SDL_GetError();
      }
      break;
    }
  }
}

}  // namespace fletch
