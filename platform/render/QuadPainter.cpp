#include "platform/render/QuadPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

namespace {

Uint8 channel(float v) {
  return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SDL_Color QuadPainter::toColor(glm::vec4 c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

QuadPainter::QuadPainter(DrawList& list, TextureCache& cache) : list_(list), cache_(cache) {}

void QuadPainter::beginFrame(glm::ivec2 screenSize) {
  screen_ = screenSize;
}

// Corner at local `lo`, edges towards (hi.x, lo.y) and (lo.x, hi.y).
QuadPainter::ScreenQuad QuadPainter::project(const glm::mat4& modelView, float ppu,
                                             glm::vec2 screen, glm::vec2 lo, glm::vec2 hi) {
  auto toPixels = [&](glm::vec2 local) {
    glm::vec4 v = modelView * glm::vec4(local, 0.0f, 1.0f);
    return glm::vec2(screen.x * 0.5f + v.x * ppu, screen.y * 0.5f - v.y * ppu);
  };
  glm::vec2 o = toPixels(lo);
  return {o, toPixels({hi.x, lo.y}) - o, toPixels({lo.x, hi.y}) - o};
}

bool QuadPainter::offScreen(const ScreenQuad& q, glm::vec2 screen) {
  glm::vec2 a = q.origin, b = q.origin + q.edgeX, c = q.origin + q.edgeY, d = b + q.edgeY;
  glm::vec2 mn = glm::min(glm::min(a, b), glm::min(c, d));
  glm::vec2 mx = glm::max(glm::max(a, b), glm::max(c, d));
  return mx.x < 0 || mx.y < 0 || mn.x > screen.x || mn.y > screen.y;
}

void QuadPainter::sprite(const SpriteRenderer& sprite, const glm::mat4& modelView, float ppu,
                         uint64_t key) {
  const Material& m = sprite.material();
  SDL_Color color = toColor(m.color());
  if (color.a == 0) return;
  glm::vec2 half = sprite.size() * 0.5f;
  glm::vec2 screen(screen_);
  ScreenQuad q = project(modelView, ppu, screen, -half, half);
  if (offScreen(q, screen)) return;

  const bool atlas = cache_.usesAtlas();
  TextureRegion region = m.mainTexture() ? cache_.picture(m.mainTexture()) : TextureRegion{};
  if (m.mainTexture() && !region) return;
  const bool textured = bool(region);
  // On an atlas a plain colour is a tinted white texel, so it joins the pictures' run.
  if (!textured && atlas) region = cache_.white();
  if (textured) {
    glm::vec2 off = m.mainTextureOffset(), scale = m.mainTextureScale();
    WrappedQuad::splitAxis(off.x, scale.x, spansX_);
    WrappedQuad::splitAxis(off.y, scale.y, spansY_);
  } else {
    spansX_.assign(1, {0, 1, 0, 1});
    spansY_.assign(1, {0, 1, 0, 1});
  }
  bool opaque = color.a == 255 && (!textured || m.mainTexture().opaque());
  // Blending is the software renderer's slow path: opaque sprites skip it. A GPU blends for
  // free, and one blend mode for all keeps the run unbroken (opaque texels blend to
  // themselves).
  SDL_BlendMode blend = opaque && !atlas ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // A picture of its own can be kept pre-stretched from its pixels (on the software renderer,
  // which keeps them; a GPU's are out of reach).
  SDL_Surface* pixels = textured && region.wholeTexture() ? region.pixels : nullptr;
  const uint64_t content = uint64_t(reinterpret_cast<uintptr_t>(m.mainTexture().key()));
  if (copyAligned(region, pixels, content, q, color, blend, key)) return;

  vertices_.clear();
  // Picture coordinates (v up from its bottom row) to the texture's (v down from its top).
  const SDL_Rect& r = region.rect;
  const float tw = float(std::max(region.textureWidth, 1)),
              th = float(std::max(region.textureHeight, 1));
  for (const QuadSpan& sy : spansY_)
    for (const QuadSpan& sx : spansX_) {
      // Texture v grows upwards (row 0 of an atlas is its top strip); SDL's grows downwards.
      auto corner = [&](float s, float t, float u, float v) {
        glm::vec2 p = q.origin + s * q.edgeX + t * q.edgeY;
        vertices_.push_back(
            {{p.x, p.y}, color, {(r.x + u * r.w) / tw, (r.y + (1.0f - v) * r.h) / th}});
      };
      corner(sx.s0, sy.s0, sx.u0, sy.u0);
      corner(sx.s1, sy.s0, sx.u1, sy.u0);
      corner(sx.s0, sy.s1, sx.u0, sy.u1);
      corner(sx.s1, sy.s1, sx.u1, sy.u1);
    }
  list_.quads(key, region.texture, content, vertices_.data(), int(vertices_.size() / 4), blend,
              pixels);
}

namespace {

bool nearWhole(float v) {
  return std::fabs(v - std::round(v)) < 1e-3f;
}

}  // namespace

bool QuadPainter::copyAligned(const TextureRegion& region, SDL_Surface* pixels, uint64_t content,
                              const ScreenQuad& q, SDL_Color color, SDL_BlendMode blend,
                              uint64_t key) {
  SDL_Texture* tex = region.texture;  // null for a software picture, drawn from its pixels
  const bool textured = bool(region);
  const glm::ivec2 texels(region.rect.w, region.rect.h);
  uint8_t flip = SDL_FLIP_NONE;
  // Unturned quads go through SDL's rectangle fills and blits, several times faster in
  // software than its triangle rasteriser, and exact as long as every piece starts and ends
  // on whole texels; a smoothly scrolled picture of its own is copied out of its stretch.
  if (std::fabs(q.edgeX.y) > 1e-3f || std::fabs(q.edgeY.x) > 1e-3f) return false;
  // Except plain opaque colour, which SDL's triangles fill faster than its rectangle fill.
  if (!textured && blend == SDL_BLENDMODE_NONE) return false;
  // Every piece starts and ends on whole texels: each is a copy of its texels.
  bool onTexels = true;
  if (textured) {
    for (const auto* spans : {&spansX_, &spansY_})
      for (const QuadSpan& s : *spans) {
        if (s.u0 == s.u1) return false;  // one texel line stretched
        const int n = spans == &spansX_ ? texels.x : texels.y;
        if (!nearWhole(s.u0 * n) || !nearWhole(s.u1 * n)) onTexels = false;
      }
    // Screen x grows with local x and screen y against local y unless mirrored. A mirrored
    // picture of its own is drawn from a mirrored copy kept by the software renderer; SDL's
    // own flipped copy is slower even than its triangles, so on an atlas it goes as those.
    if ((q.edgeX.x < 0) != (spansX_[0].u1 < spansX_[0].u0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((q.edgeY.y > 0) != (spansY_[0].u1 < spansY_[0].u0)) flip |= SDL_FLIP_VERTICAL;
    if (flip != SDL_FLIP_NONE && !region.wholeTexture()) return false;
    // A smoothly scrolled picture of its own shows in each piece part of one whole copy of
    // it, stretched to its size on screen and placed on whole pixels (at most half a pixel
    // off): that stretch is kept, and each piece is a plain copy out of it.
    if (!onTexels && (!region.wholeTexture() || flip != SDL_FLIP_NONE)) return false;
  }
  // The screen pixels one whole copy of the texture spans, along x and along y.
  glm::vec2 repeat(0.0f);
  if (!onTexels) {
    auto longest = [](const std::vector<QuadSpan>& spans) {
      return *std::max_element(spans.begin(), spans.end(),
                               [](const QuadSpan& a, const QuadSpan& b) {
                                 return std::fabs(a.u1 - a.u0) < std::fabs(b.u1 - b.u0);
                               });
    };
    const QuadSpan &lx = longest(spansX_), &ly = longest(spansY_);
    repeat = {std::fabs((lx.s1 - lx.s0) * q.edgeX.x) / std::fabs(lx.u1 - lx.u0),
              std::fabs((ly.s1 - ly.s0) * q.edgeY.y) / std::fabs(ly.u1 - ly.u0)};
    if (!(std::lround(repeat.x) >= 1 && std::lround(repeat.y) >= 1)) return false;
    // Every piece at that scale (not so when many repeats are squeezed into the last one).
    auto even = [](const std::vector<QuadSpan>& spans, float edge, float each) {
      return std::all_of(spans.begin(), spans.end(), [&](const QuadSpan& s) {
        return std::fabs(std::fabs((s.s1 - s.s0) * edge) - each * std::fabs(s.u1 - s.u0)) < 0.5f;
      });
    };
    if (!even(spansX_, q.edgeX.x, repeat.x) || !even(spansY_, q.edgeY.y, repeat.y)) return false;
  }
  uint64_t piece = key;
  for (const QuadSpan& sy : spansY_)
    for (const QuadSpan& sx : spansX_) {
      glm::vec2 a = q.origin + sx.s0 * q.edgeX + sy.s0 * q.edgeY;
      glm::vec2 b = q.origin + sx.s1 * q.edgeX + sy.s1 * q.edgeY;
      // Edges snapped to whole pixels, so that neighbouring pieces of a repeating texture
      // share them exactly: fractional ones leave a one-pixel seam every few repeats.
      float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
      float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
      SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
      ++piece;
      if (!textured) {
        list_.fill(piece, dst, color, blend);
        continue;
      }
      if (!onTexels) {
        // Where the whole copy this piece shows part of begins: texture u grows with screen
        // x, and texture rows (1 - v) with screen y.
        float u = std::min(sx.u0, sx.u1), row = 1.0f - std::max(sy.u0, sy.u1);
        SDL_Rect whole{int(std::lround(std::min(a.x, b.x) - u * repeat.x)),
                       int(std::lround(std::min(a.y, b.y) - row * repeat.y)),
                       int(std::lround(repeat.x)), int(std::lround(repeat.y))};
        list_.copy(piece, tex, pixels, content, region.rect, whole, color, blend, SDL_FLIP_NONE,
                   &dst);
        continue;
      }
      SDL_Rect src{region.rect.x + int(std::lround(std::min(sx.u0, sx.u1) * texels.x)),
                   region.rect.y + int(std::lround((1.0f - std::max(sy.u0, sy.u1)) * texels.y)),
                   int(std::lround(std::fabs(sx.u1 - sx.u0) * texels.x)),
                   int(std::lround(std::fabs(sy.u1 - sy.u0) * texels.y))};
      // A white tint leaves the blit on its fast path; any other costs several times more.
      list_.copy(piece, tex, pixels, content, src, dst, color, blend, flip);
    }
  return true;
}

void QuadPainter::label(TextLabel& label, const glm::mat4& modelView, float ppu, uint64_t key) {
  if (label.text().empty() || label.fontSize() <= 0) return;
  SDL_Color color = toColor(label.color());
  if (color.a == 0) return;
  // Glyphs are made at the size they are shown: world line height × pixels per unit × scale.
  float scaleY = glm::length(glm::vec3(modelView[1]));
  float linePixels = label.fontSize() * ppu * scaleY;
  if (!(linePixels >= 1.0f) || !std::isfinite(linePixels)) return;
  int pointSize = cache_.pointSizeForLine(linePixels);
  const TextureCache::Glyphs* glyphs =
      cache_.glyphs(label, pointSize, label.maxWidth() * ppu * scaleY);
  if (!glyphs) return;

  float perPixel = 1.0f / (ppu * scaleY);  // local units per screen pixel
  glm::vec2 extent(glyphs->width * perPixel, glyphs->height * perPixel);
  float left = label.align() == TextAlign::Left    ? 0.0f
               : label.align() == TextAlign::Right ? -extent.x
                                                   : -extent.x * 0.5f;
  glm::vec2 lo(left, -extent.y * 0.5f), hi(left + extent.x, extent.y * 0.5f);
  glm::vec2 screen(screen_);
  ScreenQuad q = project(modelView, ppu, screen, lo, hi);
  if (offScreen(q, screen)) return;
  // Whole pixels keep each glyph texel on one screen pixel.
  q.origin = glm::round(q.origin);
  if (std::fabs(q.edgeX.y) < 1e-3f && std::fabs(q.edgeY.x) < 1e-3f) {
    q.edgeX = glm::round(q.edgeX);
    q.edgeY = glm::round(q.edgeY);
  }
  spansX_.assign(1, {0, 1, 0, 1});
  spansY_.assign(1, {0, 1, 0, 1});
  // The glyphs may be a rectangle of an atlas page, beside the pictures.
  const TextureRegion& region = glyphs->region;
  if (copyAligned(region, nullptr, glyphs->generation, q, color, SDL_BLENDMODE_BLEND, key)) return;
  vertices_.clear();
  const SDL_Rect& r = region.rect;
  const float tw = float(std::max(region.textureWidth, 1)),
              th = float(std::max(region.textureHeight, 1));
  auto corner = [&](float s, float t) {
    glm::vec2 p = q.origin + s * q.edgeX + t * q.edgeY;
    vertices_.push_back({{p.x, p.y}, color, {(r.x + s * r.w) / tw, (r.y + (1.0f - t) * r.h) / th}});
  };
  corner(0, 0);
  corner(1, 0);
  corner(0, 1);
  corner(1, 1);
  list_.quads(key, region.texture, glyphs->generation, vertices_.data(), 1, SDL_BLENDMODE_BLEND);
}

}  // namespace fletch
