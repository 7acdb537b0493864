#include "platform/render/TurnedQuadCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fletch {

namespace {

// What a band of rows costs to copy, in quarters of the time SDL's software renderer takes to
// copy one texel opaquely (about 0.3 ns here): a blended texel takes about 2.3 times as long,
// a copy call about 80 ns of its own.
constexpr int64_t kSolidCost = 4;
constexpr int64_t kBlendCost = 9;
constexpr int64_t kCopyCost = 1000;
// Bands are cut from whole blocks of rows, at most so many of them: this bounds the search
// for where bands end, and finer or taller bands save next to nothing.
constexpr int kBlockRows = 4;
constexpr int kLongestBand = 16;

// A row's texels that are not clear, [a, b), and its longest run of opaque ones, [s, e).
struct RowSpan {
  int a = 0, b = 0, s = 0, e = 0;
};

RowSpan spanOf(const Uint32* row, int w) {
  RowSpan r;
  int a = -1, b = -1, run = -1;
  for (int x = 0; x < w; ++x) {
    const Uint32 alpha = row[x] >> 24;
    if (alpha != 0) {
      if (a < 0) a = x;
      b = x + 1;
    }
    if (alpha == 255) {
      if (run < 0) run = x;
      if (x + 1 - run > r.e - r.s) r.s = run, r.e = x + 1;
    } else {
      run = -1;
    }
  }
  if (a >= 0) r.a = a, r.b = b;
  return r;
}

// Rows [y0, y1) taken as one band: their common opaque run [s, e) copied opaquely, what else
// is not clear between a and b blended.
struct Band {
  int y0 = 0, y1 = 0, a = 0, b = 0, s = 0, e = 0;
  // Rows [y0, y1) of nothing yet, in a picture `w` texels wide.
  static Band empty(int y0, int y1, int w) { return {y0, y1, w, 0, 0, w}; }
  void widen(const RowSpan& r) {
    a = std::min(a, r.a), b = std::max(b, r.b);
    s = std::max(s, r.s), e = std::min(e, r.e);
  }
  bool hasSolid() const { return s < e; }
  int64_t cost() const {
    const int64_t rows = y1 - y0, inner = hasSolid() ? e - s : 0;
    const int pieces = hasSolid() ? 1 + (a < s) + (e < b) : 1;
    return kCopyCost * pieces + rows * (kSolidCost * inner + kBlendCost * (b - a - inner));
  }
};

}  // namespace

std::vector<TurnedQuadCache::Piece> TurnedQuadCache::piecesOf(const Uint32* argb, int w, int h,
                                                              int pitch) {
  std::vector<RowSpan> rows(size_t(std::max(h, 0)));
  for (int y = 0; y < h; ++y)
    rows[size_t(y)] = spanOf(
        reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(argb) + int64_t(y) * pitch),
        w);
  std::vector<Piece> solid, blended;
  auto emit = [&](const Band& band) {
    const int rowsOf = band.y1 - band.y0;
    auto add = [&](std::vector<Piece>& to, int x0, int x1, bool isSolid) {
      if (x0 < x1) to.push_back({{x0, band.y0, x1 - x0, rowsOf}, isSolid});
    };
    if (!band.hasSolid()) return add(blended, band.a, band.b, false);
    add(solid, band.s, band.e, true);
    add(blended, band.a, band.s, false);
    add(blended, band.e, band.b, false);
  };
  // Each stretch of rows with something in them is cut into the bands of whole blocks that
  // cost least in all: best[k] is the least cost of its first k blocks, after[k] the block its
  // last band starts at.
  std::vector<RowSpan> blocks;
  std::vector<int64_t> best;
  std::vector<int> after;
  for (int from = 0; from < h;) {
    if (rows[size_t(from)].a == rows[size_t(from)].b) {
      ++from;
      continue;
    }
    int to = from;
    while (to < h && rows[size_t(to)].a < rows[size_t(to)].b) ++to;
    auto blockStart = [&](int k) { return std::min(from + k * kBlockRows, to); };
    const int n = (to - from + kBlockRows - 1) / kBlockRows;
    blocks.clear();
    for (int k = 0; k < n; ++k) {
      Band block = Band::empty(0, 0, w);
      for (int y = blockStart(k); y < blockStart(k + 1); ++y) block.widen(rows[size_t(y)]);
      blocks.push_back({block.a, block.b, block.s, block.e});
    }
    best.assign(size_t(n) + 1, std::numeric_limits<int64_t>::max());
    after.assign(size_t(n) + 1, 0);
    best[0] = 0;
    for (int i = 0; i < n; ++i) {
      Band band = Band::empty(blockStart(i), blockStart(i), w);
      for (int j = i; j < n && j - i < kLongestBand; ++j) {
        band.y1 = blockStart(j + 1);
        band.widen(blocks[size_t(j)]);
        const int64_t c = best[size_t(i)] + band.cost();
        if (c < best[size_t(j) + 1]) best[size_t(j) + 1] = c, after[size_t(j) + 1] = i;
      }
    }
    for (int end = n; end > 0;) {
      const int start = after[size_t(end)];
      Band band = Band::empty(blockStart(start), blockStart(end), w);
      for (int k = start; k < end; ++k) band.widen(blocks[size_t(k)]);
      emit(band);
      end = start;
    }
    from = to;
  }
  solid.insert(solid.end(), blended.begin(), blended.end());
  return solid;
}

TurnedQuadCache::Key TurnedQuadCache::keyOf(SDL_Texture* texture, uint64_t content,
                                            const SDL_Vertex* corners) {
  Key k{texture, content, {}, {}, 0};
  for (int i = 1; i < 4; ++i) {
    // 1/256 pixel: the same turn seen from a moving camera differs in the last bits.
    k.shape[size_t(2 * i - 2)] =
        int32_t(std::lround((corners[i].position.x - corners[0].position.x) * 256.0f));
    k.shape[size_t(2 * i - 1)] =
        int32_t(std::lround((corners[i].position.y - corners[0].position.y) * 256.0f));
  }
  for (int i = 0; i < 4; ++i) {
    k.uv[size_t(2 * i)] = corners[i].tex_coord.x;
    k.uv[size_t(2 * i + 1)] = corners[i].tex_coord.y;
  }
  const SDL_Color c = corners[0].color;
  k.color = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  return k;
}

void TurnedQuadCache::setStraight(bool straight) {
  if (straight == straight_) return;
  straight_ = straight;
  clear();
}

bool TurnedQuadCache::note(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners) {
  Key key = keyOf(texture, content, corners);
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  const bool again = !fresh && !e.drawn;
  e.drawn = true;
  if (!again || e.texture || e.surface) return false;
  return make(key, corners, e);
}

bool TurnedQuadCache::make(const Key& key, const SDL_Vertex* corners, Entry& e) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 1; i < 4; ++i) {
    float dx = corners[i].position.x - corners[0].position.x;
    float dy = corners[i].position.y - corners[0].position.y;
    x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
  }
  // The first corner on a whole pixel, one pixel of room all round.
  SDL_Point origin{1 + int(std::ceil(-x0)), 1 + int(std::ceil(-y0))};
  SDL_Point size{origin.x + int(std::ceil(x1)) + 2, origin.y + int(std::ceil(y1)) + 2};
  int64_t area = int64_t(size.x) * int64_t(size.y);
  if (held_ + area > budget_) return false;
  TextureHandle target(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  if (!target) return false;
  SDL_Texture* was = SDL_GetRenderTarget(&renderer_);
  if (SDL_SetRenderTarget(&renderer_, target.get()) != 0) return false;
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(&renderer_, nullptr);
  // Drawn at the fraction of a pixel where it is now: a quad that then moves by whole pixels
  // shows exactly what its triangles would.
  const SDL_FPoint fraction{corners[0].position.x - std::floor(corners[0].position.x),
                            corners[0].position.y - std::floor(corners[0].position.y)};
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = corners[i];
    moved[i].position.x =
        float(origin.x) + fraction.x + (corners[i].position.x - corners[0].position.x);
    moved[i].position.y =
        float(origin.y) + fraction.y + (corners[i].position.y - corners[0].position.y);
  }
  // The texels as they are: blending happens when the kept quad is copied.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(key.texture, &blend);
  SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
  const int indices[] = {0, 1, 2, 1, 3, 2};
  bool ok = SDL_RenderGeometry(&renderer_, key.texture, moved, 4, indices, 6) == 0;
  SDL_RenderFlush(&renderer_);
  SDL_SetTextureBlendMode(key.texture, blend);
  // Read back: straight into the frame they are a surface, else which parts are opaque.
  std::vector<Uint32> texels(static_cast<size_t>(area));
  const bool read = ok && SDL_RenderReadPixels(&renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               texels.data(), size.x * 4) == 0;
  SDL_SetRenderTarget(&renderer_, was);
  if (!ok) return false;
  if (straight_) {
    if (!read) return false;
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    for (int y = 0; y < size.y; ++y)
      std::copy_n(texels.data() + int64_t(y) * size.x, size.x,
                  reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                            int64_t(y) * surface->pitch));
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(surface.get(), 1);
    e.surface = std::move(surface);
  } else {
    e.pieces = read ? piecesOf(texels.data(), size.x, size.y, size.x * 4)
                    : std::vector<Piece>{{{0, 0, size.x, size.y}, false}};
    e.texture = std::move(target);
  }
  e.origin = origin;
  e.fraction = fraction;
  e.size = size;
  held_ += area;
  return true;
}

TurnedQuadCache::Placed TurnedQuadCache::find(SDL_Texture* texture, uint64_t content,
                                              const SDL_Vertex* corners) const {
  auto it = entries_.find(keyOf(texture, content, corners));
  if (it == entries_.end() || !(it->second.texture || it->second.surface)) return {};
  const Entry& e = it->second;
  // Moved by the nearest whole number of pixels from where it was drawn.
  int x = int(std::lround(corners[0].position.x - e.fraction.x)) - e.origin.x;
  int y = int(std::lround(corners[0].position.y - e.fraction.y)) - e.origin.y;
  return {e.surface.get(), e.texture.get(), {x, y, e.size.x, e.size.y}, e.pieces};
}

void TurnedQuadCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.drawn) {
      held_ -= int64_t(it->second.size.x) * int64_t(it->second.size.y);
      it = entries_.erase(it);
    } else {
      it->second.drawn = false;
      ++it;
    }
  }
}

void TurnedQuadCache::clear() {
  entries_.clear();
  held_ = 0;
}

}  // namespace fletch
