/*
 * Turns distance-based shapes into anti-aliased pixels, stacks them on a float canvas and writes
 * the result as a PNG. A fill carries its shape into canvas space, visits the pixels of the padded
 * box, turns distance into coverage, dims that by the clip and lays the paint over what is there.
 * Pixels stay premultiplied, so both draw calls can add them directly; at() makes them straight
 * again, and save() reads through it. Placement, clip and wrap affect later fills, so set them
 * first.
 */
#include "tools/make_pictures/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace make_pictures {
namespace {

using glm::vec2;

// Share of a pixel covered by an edge at signed distance d, over a ramp `soft` pixels wide.
float coverage(float d, float soft) {
  // The edge itself is half covered: with soft 1, d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5
  // gives 0. A soft of zero would divide by zero.
  float t = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
  // Wide ramps ease in and out, so a glow has no visible rim: soft 8 at d = 2 gives t = 0.25 and
  // about 0.16.
  return soft > 1.5f ? t * t * (3 - 2 * t) : t;
}

uint8_t toByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

// Mirroring comes before the turn, so a mirrored drawing still turns the same way on screen.
vec2 Canvas::Placement::toCanvas(vec2 p) const {
  if (mirror) p.x = -p.x;
  return origin + scale * turned(p, angle);
}

// Undoes toCanvas step by step in reverse order; scale must not be zero.
vec2 Canvas::Placement::toLocal(vec2 p) const {
  vec2 q = turned((p - origin) / scale, -angle);
  if (mirror) q.x = -q.x;
  return q;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height, Colour(0)) {}

Shape Canvas::toCanvas(const Shape& shape) const {
  Placement pl = placement_;
  const Box& b = shape.box;
  Box box{vec2(1e6f), vec2(-1e6f)};
  for (vec2 c : {b.lo, vec2(b.hi.x, b.lo.y), b.hi, vec2(b.lo.x, b.hi.y)}) {
    // Pulling corners in to 1e5 keeps the boxes of unbounded shapes small enough for fill to
    // convert to int. All four corners are needed because a turn can make any of them the
    // outermost.
    vec2 q = pl.toCanvas(glm::clamp(c, vec2(-1e5f), vec2(1e5f)));
    box.lo = glm::min(box.lo, q);
    box.hi = glm::max(box.hi, q);
  }
  // Distances grow with the scale, so edge ramps stay in canvas pixels: 2 units inside at scale 3
  // is 6 pixels. The placement is captured by value, so a later place() does not move the result.
  return {[shape, pl](vec2 p) { return shape(pl.toLocal(p)) * pl.scale; }, box};
}

// The clip is fixed in canvas space here, under the placement of this moment; explosionAtlas
// relies on that when it places again before drawing.
void Canvas::clip(const Shape& shape) {
  clip_ = toCanvas(shape);
}

void Canvas::fill(const Shape& shape, Colour colour, float soft) {
  fill(
      shape, [colour](vec2) { return colour; }, soft);
}

void Canvas::fill(const Shape& shape, const Paint& paint, float soft) {
  Shape s = toCanvas(shape);
  // Tiling: each pixel also sees the copies one canvas width either side.
  std::vector<float> shifts = {0};
  if (wrapX_) shifts = {0, float(width_), -float(width_)};
  for (size_t i = 0; i < shifts.size(); ++i) {
    float shift = shifts[i];
    // Coverage ends soft / 2 outside the edge, so this padding leaves room for the whole ramp.
    float pad = soft + 1;
    int x0 = std::max(0, int(std::floor(s.box.lo.x - pad - shift)));
    int x1 = std::min(width_ - 1, int(std::ceil(s.box.hi.x + pad - shift)));
    int y0 = std::max(0, int(std::floor(s.box.lo.y - pad)));
    int y1 = std::min(height_ - 1, int(std::ceil(s.box.hi.y + pad)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        vec2 p(x + 0.5f, y + 0.5f);
        float d = s(p + vec2(shift, 0));
        // Where copies overlap only the nearest one draws (the first of equals).
        for (size_t j = 0; j < shifts.size(); ++j) {
          float dj = j == i ? d : s(p + vec2(shifts[j], 0));
          // Without this, translucent paint would build up twice in an overlap. The loser's 1e9
          // has zero coverage; everywhere() ties at all shifts, so shift 0 paints.
          if (dj < d || (dj == d && j < i)) d = 1e9f;
        }
        float a = coverage(d, soft);
        if (a <= 0) continue;
        if (clip_) a *= coverage((*clip_)(p), 1);
        // The shift is applied here too, so a wrapped copy carries the same paint as the original,
        // while the clip above stays put.
        Colour c = paint(placement_.toLocal(p + vec2(shift, 0)));
        a *= c.a;
        if (a <= 0) continue;
        Colour& dst = pixels_[size_t(y) * width_ + x];
        dst = Colour(glm::vec3(c) * a, a) + dst * (1 - a);
      }
    }
  }
}

// The source is already premultiplied, so it is added without another multiplication by its alpha.
// Parts beyond the canvas are skipped.
void Canvas::draw(const Canvas& other, glm::ivec2 at) {
  for (int y = 0; y < other.height_; ++y) {
    for (int x = 0; x < other.width_; ++x) {
      int tx = at.x + x, ty = at.y + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const Colour& src = other.pixels_[size_t(y) * other.width_ + x];
      Colour& dst = pixels_[size_t(ty) * width_ + tx];
      dst = src + dst * (1 - src.a);
    }
  }
}

void Canvas::draw(const Canvas& other, vec2 centre, float scale) {
  vec2 half = vec2(other.width_, other.height_) * scale / 2.0f;
  int x0 = std::max(0, int(centre.x - half.x)), x1 = std::min(width_ - 1, int(centre.x + half.x));
  int y0 = std::max(0, int(centre.y - half.y)), y1 = std::min(height_ - 1, int(centre.y + half.y));
  auto texel = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= other.width_ || y >= other.height_) return Colour(0);
    return other.pixels_[size_t(y) * other.width_ + x];
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The final 0.5 puts texel centres on whole numbers. At scale 2 the first pixel from the
      // left edge lands at -0.25: a quarter transparent border, three quarters texel 0.
      vec2 q = (vec2(x + 0.5f, y + 0.5f) - centre + half) / scale - 0.5f;
      glm::ivec2 i(std::floor(q.x), std::floor(q.y));
      vec2 f = q - vec2(i);
      Colour src = glm::mix(glm::mix(texel(i.x, i.y), texel(i.x + 1, i.y), f.x),
                            glm::mix(texel(i.x, i.y + 1), texel(i.x + 1, i.y + 1), f.x), f.y);
      Colour& dst = pixels_[size_t(y) * width_ + x];
      dst = src + dst * (1 - src.a);
    }
  }
}

// Coordinates are not checked. Stored (0.25, 0, 0, 0.5) comes back as (0.5, 0, 0, 0.5); zero alpha
// skips the division.
Colour Canvas::at(int x, int y) const {
  Colour c = pixels_[size_t(y) * width_ + x];
  return c.a > 0 ? Colour(glm::vec3(c) / c.a, c.a) : Colour(0);
}

// An empty picture returns -1 for x1 and y1, which centred() tests for. Alpha below 2/255 is
// ignored, so the faint tail of a glow does not widen the box.
glm::ivec4 Canvas::contentBounds() const {
  glm::ivec4 b(width_, height_, -1, -1);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (pixels_[size_t(y) * width_ + x].a < 2.0f / 255) continue;
      b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
    }
  }
  return b;
}

// For width 128 and content in columns 10 to 60, the shift is (127 - 60 - 10) / 2 = 28, leaving
// margins of 38 and 39.
Canvas Canvas::centred() const {
  glm::ivec4 b = contentBounds();
  Canvas out(width_, height_);
  if (b.z < 0) return out;
  // Rounding halves the leftover margin; odd leftovers favour neither side consistently.
  glm::ivec2 shift((width_ - 1 - b.z - b.x) / 2, (height_ - 1 - b.w - b.y) / 2);
  out.draw(*this, shift);
  return out;
}

// Both failure paths write through error, so it must point to a string; success leaves it
// untouched.
bool Canvas::save(const std::filesystem::path& file, std::string* error) const {
  // Straight colour, then bleed it outwards into the fully transparent pixels a few steps.
  std::vector<Colour> straight(pixels_.size());
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) straight[size_t(y) * width_ + x] = at(x, y);
  std::vector<bool> known(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) known[i] = pixels_[i].a > 0;
  for (int pass = 0; pass < 8; ++pass) {
    // Each pass reads only the previous pass's results, so colour spreads exactly one pixel per
    // pass, whatever the scan order.
    std::vector<Colour> next = straight;
    std::vector<bool> nextKnown = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        size_t i = size_t(y) * width_ + x;
        if (known[i]) continue;
        glm::vec3 sum(0);
        int n = 0;
        for (glm::ivec2 o :
             {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
          int nx = x + o.x, ny = y + o.y;
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          size_t j = size_t(ny) * width_ + nx;
          if (!known[j]) continue;
          sum += glm::vec3(straight[j]);
          ++n;
        }
        if (n == 0) continue;
        // Alpha stays 0, so the bleed changes hidden colour but not the visible picture.
        next[i] = Colour(sum / float(n), 0);
        nextKnown[i] = true;
      }
    }
    straight.swap(next);
    known.swap(nextKnown);
  }

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!surface) {
    *error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  for (int y = 0; y < height_; ++y) {
    // Rows are stepped by pitch because SDL may pad them beyond 4 bytes per pixel.
    auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
    for (int x = 0; x < width_; ++x) {
      const Colour& c = straight[size_t(y) * width_ + x];
      for (int k = 0; k < 4; ++k) row[4 * x + k] = toByte(c[k]);
    }
  }
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace make_pictures
