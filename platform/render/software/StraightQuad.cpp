#include "platform/render/software/StraightQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/software/NearestStretch.h"

namespace fletch {

namespace {

// `d` moved towards `s` by `a` of 255, as SDL's own blend of one channel.
inline Uint32 mix(Uint32 s, Uint32 d, Uint32 a) {
  return Uint32(int(d) + (((int(s) - int(d)) * int(a)) >> 8));
}

}  // namespace

bool StraightQuad::draw(const SDL_Vertex* c, const SDL_Surface* texels, SDL_BlendMode blend,
                        const SDL_Rect& limit, SDL_Surface* to) {
  // Pixels a stretch could be drawn straight between, and texels with alpha.
  if (!NearestStretch::fits(texels, to) || texels->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND))
    return false;
  // SDL's triangles put their corners on whole pixels (cut towards zero), and stretch a
  // texture's coordinates over one texel fewer than it has; the same here, so that a quad
  // drawn either way looks the same.
  auto whole = [](SDL_FPoint p) { return SDL_FPoint{std::trunc(p.x), std::trunc(p.y)}; };
  const SDL_FPoint p0 = whole(c[0].position), p1 = whole(c[1].position), p2 = whole(c[2].position),
                   p3 = whole(c[3].position);
  // An affine map from screen to quad needs the fourth corner where the other three put it.
  const SDL_FPoint q0 = c[0].position, q1 = c[1].position, q2 = c[2].position, q3 = c[3].position;
  if (std::fabs(q1.x + q2.x - q0.x - q3.x) > 0.01f || std::fabs(q1.y + q2.y - q0.y - q3.y) > 0.01f)
    return false;
  const SDL_Color tint = c[0].color;
  for (int k = 1; k < 4; ++k)
    if (c[k].color.r != tint.r || c[k].color.g != tint.g || c[k].color.b != tint.b ||
        c[k].color.a != tint.a)
      return false;
  const double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p2.x - p0.x, fy = p2.y - p0.y;
  const double det = ex * fy - ey * fx;
  if (std::fabs(det) < 1e-9) return true;  // no area: nothing to draw
  // The box of the corners, within the limit and the frame.
  const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
  const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
  const int left = std::max({int(std::floor(x0)), limit.x, 0});
  const int right = std::min({int(std::ceil(x1)), limit.x + limit.w, to->w});
  const int top = std::max({int(std::floor(y0)), limit.y, 0});
  const int bottom = std::min({int(std::ceil(y1)), limit.y + limit.h, to->h});
  if (left >= right || top >= bottom) return true;
  // Quad coordinates (s along corner 0 to 1, t along 0 to 2) of a screen point, and texels.
  const double sx = fy / det, sy = -fx / det, tx = -ey / det, ty = ex / det;
  const double tw = std::max(texels->w - 1, 1), th = std::max(texels->h - 1, 1);
  const double u0 = c[0].tex_coord.x * tw, v0 = c[0].tex_coord.y * th;
  const double us = (c[1].tex_coord.x - c[0].tex_coord.x) * tw,
               vs = (c[1].tex_coord.y - c[0].tex_coord.y) * th;
  const double ut = (c[2].tex_coord.x - c[0].tex_coord.x) * tw,
               vt = (c[2].tex_coord.y - c[0].tex_coord.y) * th;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255, faded = tint.a != 255;
  const auto* src = static_cast<const Uint8*>(texels->pixels);
  auto* dst = static_cast<Uint8*>(to->pixels);
  // Along a row s, t and the texel coordinates change by these for each pixel to the right.
  const double du = sx * us + tx * ut, dv = sx * vs + tx * vt;
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<Uint32*>(dst + int64_t(y) * to->pitch);
    const double dy = y + 0.5 - p0.y;
    // Where along the row both quad coordinates are within [0, 1): each bounds x from both
    // sides (a pixel's margin, the test below is exact).
    double from = left, until = right;
    auto within = [&](double at, double step) {
      if (std::fabs(step) < 1e-12) {
        if (at < 0 || at >= 1) until = from;  // the whole row is outside
        return;
      }
      double a = (0 - at) / step, b = (1 - at) / step;
      if (a > b) std::swap(a, b);
      from = std::max(from, std::floor(a + p0.x - 0.5) - 1);
      until = std::min(until, std::ceil(b + p0.x - 0.5) + 1);
    };
    // s and t at x = p0.x - 0.5 (dx = 0).
    within(dy * sy, sx);
    within(dy * ty, tx);
    if (from >= until) continue;
    const int xa = int(from), xb = int(until);
    const double dx = xa + 0.5 - p0.x;
    // 16.16 fixed point along the row: quad coordinates and texels.
    auto fixed = [](double v) { return int64_t(std::llround(v * 65536.0)); };
    const double s0 = dx * sx + dy * sy, t0 = dx * tx + dy * ty;
    int64_t qs = fixed(s0), qt = fixed(t0), qu = fixed(u0 + s0 * us + t0 * ut),
            qv = fixed(v0 + s0 * vs + t0 * vt);
    const int64_t ds = fixed(sx), dt = fixed(tx), dqu = fixed(du), dqv = fixed(dv);
    const int64_t maxU = int64_t(texels->w - 1), maxV = int64_t(texels->h - 1);
    for (int x = xa; x < xb; ++x, qs += ds, qt += dt, qu += dqu, qv += dqv) {
      // Pixel centres inside the quad are painted.
      if (uint64_t(qs) >= 65536u || uint64_t(qt) >= 65536u) continue;
      const int tu = int(std::clamp<int64_t>(qu >> 16, 0, maxU));
      const int tv = int(std::clamp<int64_t>(qv >> 16, 0, maxV));
      const Uint32 texel = reinterpret_cast<const Uint32*>(src + int64_t(tv) * texels->pitch)[tu];
      Uint32 r = (texel >> 16) & 0xff, g = (texel >> 8) & 0xff, b = texel & 0xff;
      if (tinted) r = r * tint.r / 255, g = g * tint.g / 255, b = b * tint.b / 255;
      if (blend == SDL_BLENDMODE_NONE) {
        line[x] = 0xff000000u | (r << 16) | (g << 8) | b;
        continue;
      }
      const Uint32 a = faded ? ((texel >> 24) * tint.a + 127) / 255 : texel >> 24;
      if (a == 0) continue;
      const Uint32 d = line[x];
      if (a == 255) {
        line[x] = (d & 0xff000000u) | (r << 16) | (g << 8) | b;
        continue;
      }
      line[x] = (d & 0xff000000u) | (mix(r, (d >> 16) & 0xff, a) << 16) |
                (mix(g, (d >> 8) & 0xff, a) << 8) | mix(b, d & 0xff, a);
    }
  }
  return true;
}

}  // namespace fletch
