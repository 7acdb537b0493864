#include "platform/render/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, glm::ivec2 size,
                                                 std::string* error) {
  return SdlRenderer::openWindow(title, size, error);
}

std::unique_ptr<Renderer> Renderer::createHeadless(glm::ivec2 size) {
  return SdlRenderer::openHeadless(size);
}

namespace {

// Expired picture entries are swept this often (in drawn frames).
constexpr uint64_t kPruneEvery = 240;

Uint8 channel(float v) {
  return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toColor(glm::vec4 c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::openWindow(const std::string& title, glm::ivec2 size,
                                                     std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setError(error, std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->videoStarted_ = true;
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(size.x, 1), std::max(size.y, 1),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateRenderer(
      r->window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!r->renderer_) {
    // No GPU driver: the software renderer still plays, slowly.
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (r->renderer_ && Engine::exists())
      Engine::current().log().warning("no accelerated renderer; drawing in software");
  }
  if (!r->renderer_) {
    setError(error, std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->fonts_ = std::make_unique<FontCache>();
  r->refreshSize();
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::openHeadless(glm::ivec2 size) {
  if (size.x < 1 || size.y < 1) return nullptr;
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  // The pictures' own format: SDL's software blits and triangles take their fast paths only
  // when source and target formats match. Screenshots drop the alpha channel.
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) return nullptr;
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) return nullptr;
  r->fonts_ = std::make_unique<FontCache>();
  r->refreshSize();
  return r;
}

SdlRenderer::~SdlRenderer() {
  overlay_.reset();
  for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
  for (auto& [id, l] : labels_) SDL_DestroyTexture(l.texture);
  if (target_) SDL_DestroyTexture(target_);
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::refreshSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1) {
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  size_ = {w, h};
  if (Engine::exists()) Engine::current().setScreenSize(size_);
}

void SdlRenderer::reportOnce(bool& flag, const std::string& what) {
  if (flag || !log_) return;
  flag = true;
  log_->error(what);
}

void SdlRenderer::draw(Scene& scene) {
  log_ = &scene.engine().log();
  if (window_) SDL_SetRenderTarget(renderer_, nullptr);
  refreshSize();
  scene.engine().setScreenSize(size_);
  if (window_) {
    if (!target_ || targetSize_ != size_) {
      if (target_) SDL_DestroyTexture(target_);
      target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  size_.x, size_.y);
      targetSize_ = size_;
    }
    if (target_) SDL_SetRenderTarget(renderer_, target_);
  }

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  quads_ = 0;
  gather(scene);
  for (const CameraEntry& c : cameras_) {
    if (c.camera->clears()) {
      SDL_Color bg = toColor(c.camera->background());
      SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(renderer_);
    }
    drawCamera(*c.camera);
  }
  drawOverlays(scene.engine().overlays());

  if (window_) {
    if (target_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  } else {
    // Runs the queued commands into the surface.
    SDL_RenderFlush(renderer_);
  }
  drawn_ = true;
  ++frames_;
  pruneCaches();
}

void SdlRenderer::drawOverlays(const std::vector<ScreenOverlay*>& overlays) {
  if (overlays.empty()) return;
  if (!overlay_) overlay_ = std::make_unique<SdlOverlayCanvas>(renderer_, *fonts_);
  overlay_->begin(size_);
  for (ScreenOverlay* o : overlays) o->drawOverlay(*overlay_);
  overlay_->end();
}

void SdlRenderer::gather(Scene& scene) {
  cameras_.clear();
  drawables_.clear();
  for (auto& [id, l] : labels_) l.seen = false;
  const auto& objects = scene.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    if (o.isGone()) continue;
    bool active = o.activeInHierarchy();
    bool haveWorld = false;
    glm::mat4 world(1.0f);
    for (const auto& c : o.components()) {
      Component* comp = c.get();
      if (auto* label = dynamic_cast<TextLabel*>(comp)) {
        // A label that is only switched off keeps its glyphs for when it comes back.
        if (auto it = labels_.find(label->id()); it != labels_.end()) it->second.seen = true;
        if (!active || !label->enabled()) continue;
        if (!haveWorld) world = o.transform().localToWorld(), haveWorld = true;
        drawables_.push_back({comp, true, o.layer(), label->order(), world});
      } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(comp)) {
        if (!active || !sprite->enabled()) continue;
        if (!haveWorld) world = o.transform().localToWorld(), haveWorld = true;
        drawables_.push_back({comp, false, o.layer(), sprite->order(), world});
      } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
        if (!active || !cam->enabled()) continue;
        int rank = o.compareTag("MainCamera") ? 0 : (o.compareTag("uiCamera") ? 2 : 1);
        cameras_.push_back({cam, cam->depth(), rank, uint32_t(cameras_.size())});
      }
    }
  }
  // Depth decides; at equal depth the main camera goes first and the display camera last.
  std::sort(cameras_.begin(), cameras_.end(), [](const CameraEntry& a, const CameraEntry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.index < b.index;
  });
}

void SdlRenderer::drawCamera(Camera& camera) {
  const glm::mat4 view = camera.worldToView();
  const float ppu = camera.pixelsPerUnit();
  items_.clear();
  for (uint32_t i = 0; i < drawables_.size(); ++i) {
    const Drawable& d = drawables_[i];
    if (!camera.drawsLayer(d.layer)) continue;
    float depth = (view * d.world[3]).z;
    if (depth < 0) continue;  // behind the camera's plane
    items_.push_back({depth, d.order, i});
  }
  // Farthest first; then lower order; then scene order, so equal frames look the same.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  for (const Item& it : items_) {
    const Drawable& d = drawables_[it.index];
    glm::mat4 modelView = view * d.world;
    if (d.isLabel) {
      drawLabel(*static_cast<TextLabel*>(d.component), modelView, ppu);
    } else {
      drawSprite(*static_cast<SpriteRenderer*>(d.component), modelView, ppu);
    }
  }
}

// Corner at local `lo`, edges towards (hi.x, lo.y) and (lo.x, hi.y).
SdlRenderer::ScreenQuad SdlRenderer::project(const glm::mat4& modelView, float ppu,
                                             glm::vec2 screen, glm::vec2 lo, glm::vec2 hi) {
  auto toPixels = [&](glm::vec2 local) {
    glm::vec4 v = modelView * glm::vec4(local, 0.0f, 1.0f);
    return glm::vec2(screen.x * 0.5f + v.x * ppu, screen.y * 0.5f - v.y * ppu);
  };
  glm::vec2 o = toPixels(lo);
  return {o, toPixels({hi.x, lo.y}) - o, toPixels({lo.x, hi.y}) - o};
}

bool SdlRenderer::offScreen(const ScreenQuad& q, glm::vec2 screen) {
  glm::vec2 a = q.origin, b = q.origin + q.edgeX, c = q.origin + q.edgeY, d = b + q.edgeY;
  glm::vec2 mn = glm::min(glm::min(a, b), glm::min(c, d));
  glm::vec2 mx = glm::max(glm::max(a, b), glm::max(c, d));
  return mx.x < 0 || mx.y < 0 || mn.x > screen.x || mn.y > screen.y;
}

void SdlRenderer::drawSprite(const SpriteRenderer& sprite, const glm::mat4& modelView, float ppu) {
  const Material& m = sprite.material();
  SDL_Color color = toColor(m.color);
  if (color.a == 0) return;
  glm::vec2 half = sprite.size() * 0.5f;
  glm::vec2 screen(size_);
  ScreenQuad q = project(modelView, ppu, screen, -half, half);
  if (offScreen(q, screen)) return;

  SDL_Texture* tex = m.mainTexture ? textureFor(m.mainTexture) : nullptr;
  if (m.mainTexture && !tex) return;
  if (tex) {
    glm::vec2 off = m.mainTextureOffset(), scale = m.mainTextureScale();
    WrappedQuad::splitAxis(off.x, scale.x, spansX_);
    WrappedQuad::splitAxis(off.y, scale.y, spansY_);
  } else {
    spansX_.assign(1, {0, 1, 0, 1});
    spansY_.assign(1, {0, 1, 0, 1});
  }
  bool opaque = color.a == 255 && (!tex || m.mainTexture.opaque());
  // Blending is the software renderer's slow path: opaque sprites skip it.
  SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  glm::ivec2 texels =
      tex ? glm::ivec2(m.mainTexture.width(), m.mainTexture.height()) : glm::ivec2(0);
  if (copyAligned(tex, texels, q, color, blend)) return;

  vertices_.clear();
  for (const QuadSpan& sy : spansY_)
    for (const QuadSpan& sx : spansX_) {
      // Texture v grows upwards (row 0 of an atlas is its top strip); SDL's grows downwards.
      auto corner = [&](float s, float t, float u, float v) {
        glm::vec2 p = q.origin + s * q.edgeX + t * q.edgeY;
        vertices_.push_back({{p.x, p.y}, color, {u, 1.0f - v}});
      };
      corner(sx.s0, sy.s0, sx.u0, sy.u0);
      corner(sx.s1, sy.s0, sx.u1, sy.u0);
      corner(sx.s0, sy.s1, sx.u0, sy.u1);
      corner(sx.s1, sy.s1, sx.u1, sy.u1);
    }
  submit(tex, blend);
}

namespace {

bool nearWhole(float v) {
  return std::fabs(v - std::round(v)) < 1e-3f;
}

}  // namespace

bool SdlRenderer::copyAligned(SDL_Texture* tex, glm::ivec2 texels, const ScreenQuad& q,
                              SDL_Color color, SDL_BlendMode blend) {
  // Unturned quads go through SDL's rectangle fills and blits, several times faster in
  // software than its triangle rasteriser, and exact as long as every piece starts and ends
  // on whole texels (a smoothly scrolled texture does not: it takes the triangle path).
  if (std::fabs(q.edgeX.y) > 1e-3f || std::fabs(q.edgeY.x) > 1e-3f) return false;
  // Except plain opaque colour, which SDL's triangles fill faster than its rectangle fill.
  if (!tex && blend == SDL_BLENDMODE_NONE) return false;
  if (tex) {
    for (const QuadSpan& s : spansX_)
      if (!nearWhole(s.u0 * texels.x) || !nearWhole(s.u1 * texels.x) || s.u0 == s.u1) return false;
    for (const QuadSpan& s : spansY_)
      if (!nearWhole(s.u0 * texels.y) || !nearWhole(s.u1 * texels.y) || s.u0 == s.u1) return false;
    // Screen x grows with local x and screen y against local y unless mirrored; SDL's
    // software flipped blit is slower even than its triangles, so mirrored quads go as those.
    if ((q.edgeX.x < 0) != (spansX_[0].u1 < spansX_[0].u0)) return false;
    if ((q.edgeY.y > 0) != (spansY_[0].u1 < spansY_[0].u0)) return false;
  }
  int pieces = 0;
  for (const QuadSpan& sy : spansY_)
    for (const QuadSpan& sx : spansX_) {
      glm::vec2 a = q.origin + sx.s0 * q.edgeX + sy.s0 * q.edgeY;
      glm::vec2 b = q.origin + sx.s1 * q.edgeX + sy.s1 * q.edgeY;
      // Edges snapped to whole pixels, so that neighbouring pieces of a repeating texture
      // share them exactly: fractional ones leave a one-pixel seam every few repeats.
      float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
      float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
      SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      if (!tex) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        if (SDL_RenderFillRectF(renderer_, &dst) == 0) ++pieces;
        continue;
      }
      SDL_Rect src{int(std::lround(std::min(sx.u0, sx.u1) * texels.x)),
                   int(std::lround((1.0f - std::max(sy.u0, sy.u1)) * texels.y)),
                   int(std::lround(std::fabs(sx.u1 - sx.u0) * texels.x)),
                   int(std::lround(std::fabs(sy.u1 - sy.u0) * texels.y))};
      // A white tint leaves the blit on its fast path; any other costs several times more.
      SDL_SetTextureBlendMode(tex, blend);
      SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(tex, color.a);
      if (SDL_RenderCopyF(renderer_, tex, &src, &dst) == 0) ++pieces;
    }
  quads_ += pieces;
  return true;
}

void SdlRenderer::drawLabel(TextLabel& label, const glm::mat4& modelView, float ppu) {
  if (label.text().empty() || label.fontSize() <= 0) return;
  SDL_Color color = toColor(label.color());
  if (color.a == 0) return;
  // Glyphs are made at the size they are shown: world line height × pixels per unit × scale.
  float scaleY = glm::length(glm::vec3(modelView[1]));
  float linePixels = label.fontSize() * ppu * scaleY;
  if (!(linePixels >= 1.0f) || !std::isfinite(linePixels)) return;
  int pointSize = fonts_->pointSizeForLine(linePixels);
  CachedLabel* glyphs = glyphsFor(label, pointSize);
  if (!glyphs) return;

  float perPixel = 1.0f / (ppu * scaleY);  // local units per screen pixel
  glm::vec2 extent(glyphs->width * perPixel, glyphs->height * perPixel);
  float left = label.align() == TextAlign::Left    ? 0.0f
               : label.align() == TextAlign::Right ? -extent.x
                                                   : -extent.x * 0.5f;
  glm::vec2 lo(left, -extent.y * 0.5f), hi(left + extent.x, extent.y * 0.5f);
  glm::vec2 screen(size_);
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
  if (copyAligned(glyphs->texture, {glyphs->width, glyphs->height}, q, color, SDL_BLENDMODE_BLEND))
    return;
  vertices_.clear();
  auto corner = [&](float s, float t) {
    glm::vec2 p = q.origin + s * q.edgeX + t * q.edgeY;
    vertices_.push_back({{p.x, p.y}, color, {s, 1.0f - t}});
  };
  corner(0, 0);
  corner(1, 0);
  corner(0, 1);
  corner(1, 1);
  submit(glyphs->texture, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::submit(SDL_Texture* texture, SDL_BlendMode blend) {
  int quads = int(vertices_.size() / 4);
  if (quads == 0) return;
  indices_.clear();
  for (int i = 0; i < quads; ++i) {
    int b = i * 4;
    for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(b + k);
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, blend);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, blend);
  }
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                         indices_.data(), int(indices_.size())) != 0) {
    reportOnce(geometryFailed_, std::string("renderer: cannot draw a quad: ") + SDL_GetError());
    return;
  }
  quads_ += quads;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
  CachedTexture& entry = textures_[texture.key()];
  // A live weak handle means the very same pixels; an expired one, a new picture at an old
  // address.
  if (entry.texture && !entry.alive.expired()) return entry.texture;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = SDL_CreateTextureFromSurface(renderer_, texture.surface());
  entry.alive = texture.alive();
  if (!entry.texture) {
    reportOnce(textureFailed_,
               "renderer: cannot upload picture \"" + texture.path() + "\": " + SDL_GetError());
    textures_.erase(texture.key());
    return nullptr;
  }
  return entry.texture;
}

SdlRenderer::CachedLabel* SdlRenderer::glyphsFor(TextLabel& label, int pointSize) {
  CachedLabel& entry = labels_[label.id()];
  entry.seen = true;
  if (entry.texture && entry.version == label.version() && entry.pointSize == pointSize)
    return &entry;
  TTF_Font* font = fonts_->at(pointSize);
  if (!font) {
    reportOnce(fontFailed_, "renderer: labels are not drawn: " + fonts_->error());
    return nullptr;
  }
  TTF_SetFontWrappedAlign(font, label.align() == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : label.align() == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  // White glyphs: the label's colour tints them, so a colour change needs no new texture.
  SDL_Surface* glyphs =
      TTF_RenderUTF8_Blended_Wrapped(font, label.text().c_str(), SDL_Color{255, 255, 255, 255}, 0);
  SDL_Texture* texture = glyphs ? SDL_CreateTextureFromSurface(renderer_, glyphs) : nullptr;
  if (!texture) {
    reportOnce(textureFailed_, "renderer: cannot draw the text \"" + label.text() +
                                   "\": " + (glyphs ? SDL_GetError() : TTF_GetError()));
    SDL_FreeSurface(glyphs);
    return nullptr;
  }
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = texture;
  entry.width = glyphs->w;
  entry.height = glyphs->h;
  entry.version = label.version();
  entry.pointSize = pointSize;
  SDL_FreeSurface(glyphs);
  label.countRender();
  return &entry;
}

void SdlRenderer::pruneCaches() {
  // Labels whose object is gone give their glyphs back at once.
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!it->second.seen) {
      SDL_DestroyTexture(it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  if (frames_ % kPruneEvery != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.alive.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderer::saveScreenshot(const std::filesystem::path& png, std::string* error) {
  if (!drawn_) {
    setError(error, "no frame has been drawn yet");
    return false;
  }
  SDL_Surface* owned = nullptr;
  if (surface_) {
    SDL_RenderFlush(renderer_);
    owned = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_XRGB8888, 0);
    if (!owned) {
      setError(error, std::string("cannot hold the frame: ") + SDL_GetError());
      return false;
    }
  } else {
    owned = SDL_CreateRGBSurfaceWithFormat(0, size_.x, size_.y, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!owned) {
      setError(error, std::string("cannot hold the frame: ") + SDL_GetError());
      return false;
    }
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_XRGB8888, owned->pixels,
                                  owned->pitch);
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
      setError(error, std::string("cannot read the frame back: ") + SDL_GetError());
      SDL_FreeSurface(owned);
      return false;
    }
  }
  // Written beside the target and renamed, so a failed write never leaves half a picture.
  std::filesystem::path part = png;
  part += ".part";
  int rc = IMG_SavePNG(owned, part.string().c_str());
  std::string why = rc != 0 ? IMG_GetError() : "";
  SDL_FreeSurface(owned);
  std::error_code ec;
  if (rc == 0) {
    std::filesystem::rename(part, png, ec);
    if (ec) why = ec.message();
  }
  if (rc != 0 || ec) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    setError(error, "cannot write \"" + png.string() + "\": " + why);
    return false;
  }
  return true;
}

}  // namespace fletch
