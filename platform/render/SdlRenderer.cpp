#include "platform/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Systems.h"
#include "platform/render/Camera.h"
#include "platform/render/OverlayList.h"
#include "platform/render/QuadPainter.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, glm::ivec2 size,
                                                 std::string* error) {
#if defined(__linux__) && !defined(__ANDROID__)
  // A Linux desktop names its display in the environment. Without one SDL would probe
  // Wayland (which prints its own complaint) and end on a driver that shows nothing.
  // SDL_VIDEODRIVER set by hand (a console's kmsdrm, say) is left to SDL.
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    if (error) *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
#endif
  return SdlRenderer::openWindow(title, size, error);
}

std::unique_ptr<Renderer> Renderer::createHeadless(glm::ivec2 size, std::string* error) {
  auto r = SdlRenderer::openHeadless(size);
  if (!r && error)
    *error = size.x < 1 || size.y < 1 ? std::string("the size is below 1 x 1") : SDL_GetError();
  return r;
}

namespace {

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// A Linux desktop without a GPU render device (a VM, a server under Xvfb) runs OpenGL through
// Mesa's software rasteriser: its LLVM threads cost two to three times the CPU of SDL's own
// software renderer for our frames, 80 MiB more memory and a slower start. There SDL's
// software renderer draws into a plain window instead. SDL_RENDER_DRIVER set by hand decides.
bool desktopWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || (std::string(video) != "x11" && std::string(video) != "wayland")) return false;
  std::error_code ec;
  return !std::filesystem::exists("/dev/dri", ec);
#else
  return false;
#endif
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::openWindow(const std::string& title, glm::ivec2 size,
                                                     std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setError(error, std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->video_.started = true;
  r->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(size.x, 1), std::max(size.y, 1),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!r->window_) {
    setError(error, std::string("cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // SDL merges runs of quads with the same texture and blending into one draw call; it does so
  // by itself when it picks the driver, and this keeps it so should a driver hint be set.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (desktopWithoutGpu()) {
    // The window's pixels go to X or Wayland as they are, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), -1,
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  } else {
    r->renderer_.reset(SDL_CreateRenderer(
        r->window_.get(), -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!r->renderer_) {
    // No GPU driver: the software renderer still plays, slowly.
    r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (r->renderer_) r->startWarning_ = "no accelerated renderer; drawing in software";
  }
  if (!r->renderer_) {
    setError(error, std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  // A GPU pays per draw call, and SDL merges only runs of one texture: pictures share atlas
  // pages there. Software draws quad by quad whatever the texture, so it keeps them apart.
  SDL_RendererInfo info{};
  bool accelerated = SDL_GetRendererInfo(r->renderer_.get(), &info) == 0 &&
                     (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  r->cache_ = std::make_unique<TextureCache>(*r->renderer_, accelerated);
  r->painter_ = std::make_unique<QuadPainter>(*r->renderer_, *r->cache_);
  r->refreshSize();
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::openHeadless(glm::ivec2 size, bool atlas) {
  if (size.x < 1 || size.y < 1) return nullptr;
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  // The pictures' own format: SDL's software blits and triangles take their fast paths only
  // when source and target formats match. Screenshots drop the alpha channel.
  r->surface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!r->surface_) return nullptr;
  r->renderer_.reset(SDL_CreateSoftwareRenderer(r->surface_.get()));
  if (!r->renderer_) return nullptr;
  r->cache_ = std::make_unique<TextureCache>(*r->renderer_, atlas);
  r->painter_ = std::make_unique<QuadPainter>(*r->renderer_, *r->cache_);
  r->refreshSize();
  return r;
}

SdlRenderer::~SdlRenderer() = default;

glm::ivec2 SdlRenderer::windowPoints() const {
  if (!window_) return size_;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return {w, h};
}

std::string SdlRenderer::unseenReason() const {
  if (!window_) return "there is no window";
  // Where there is no display SDL may fall back to a driver that shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if (name == "offscreen" || name == "dummy") return "SDL's video driver is \"" + name + "\"";
  return "";
}

SdlRenderer::Video::~Video() {
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderer::refreshRate() const {
  if (!window_) return 0;
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

int SdlRenderer::maxTextureSide() const {
  SDL_RendererInfo info{};
  int side = Screen::kMaxTextureSide;
  // The software renderer gives no limit (0); a GPU renderer gives its own.
  if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

glm::ivec2 SdlRenderer::drawableSize() const {
  // Asked afresh: a window resized, turned or split since the last frame has its new size
  // before the frame's scripts place the HUD.
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) return size_;
  return {std::max(w, 1), std::max(h, 1)};
}

void SdlRenderer::texturesLost() {
  if (cache_) cache_->clear();
  target_.reset();
  kept_ = false;
  // Whatever was on the screen went with the device: the next frame is drawn even if nothing
  // in the scene changed.
  redraw_ = true;
}

void SdlRenderer::refreshSize() {
  size_ = drawableSize();
}

void SdlRenderer::draw(Scene& scene) {
  log_ = &scene.systems().log;
  cache_->setLog(log_);
  // Said in the first frame drawn: the window is made before it has a log to say it to.
  if (!startWarning_.empty()) log_->warning(std::exchange(startWarning_, {}));
  SDL_Renderer* sdl = renderer_.get();
  if (window_) SDL_SetRenderTarget(sdl, nullptr);
  refreshSize();
  scene.systems().screen.setSize(size_);
  // A window's frames go straight to the screen; only one to be saved is drawn off screen
  // (and then copied to the screen), which costs a texture and a full-screen pass.
  kept_ = false;
  if (window_ && keepNext_) {
    if (!target_ || targetSize_ != size_) {
      target_.reset();
      target_.reset(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      size_.x, size_.y));
      targetSize_ = size_;
    }
    kept_ = target_ && SDL_SetRenderTarget(sdl, target_.get()) == 0;
  }
  keepNext_ = false;
  redraw_ = false;

  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  painter_->beginFrame(size_, log_);
  gather(scene);
  for (const CameraEntry& c : cameras_) {
    // SDL's viewport is in its top-left pixel space; it also clips what is drawn.
    ScreenRect r = c.camera->pixelRect();
    SDL_Rect view{int(r.min.x), size_.y - int(r.max.y), int(r.size().x), int(r.size().y)};
    if (view.w < 1 || view.h < 1) continue;
    bool whole = view.x == 0 && view.y == 0 && view.w == size_.x && view.h == size_.y;
    SDL_RenderSetViewport(sdl, whole ? nullptr : &view);
    painter_->setView({view.w, view.h});
    if (c.camera->clears()) {
      SDL_Color bg = QuadPainter::toColor(c.camera->background());
      if (whole) {
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(sdl);
      } else {
        // A clear ignores the viewport; an inset fills only its own rectangle, and may let
        // the view under it show through.
        SDL_SetRenderDrawBlendMode(sdl, bg.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(sdl, nullptr);
      }
      painter_->endRun();
    }
    drawCamera(*c.camera);
    if (!whole) {
      painter_->endRun();
      SDL_RenderSetViewport(sdl, nullptr);
      painter_->setView(size_);
    }
  }
  painter_->endRun();
  drawOverlays(scene.systems().overlays.all());

  if (window_) {
    if (kept_) {
      SDL_SetRenderTarget(sdl, nullptr);
      SDL_RenderCopy(sdl, target_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(sdl);
  } else {
    // Runs the queued commands into the surface.
    SDL_RenderFlush(sdl);
  }
  drawn_ = true;
  ++frames_;
  cache_->endFrame(frames_);
}

void SdlRenderer::drawOverlays(const std::vector<ScreenOverlay*>& overlays) {
  if (overlays.empty()) return;
  if (!overlay_) overlay_ = std::make_unique<SdlOverlayCanvas>(*renderer_, cache_->fonts());
  overlay_->begin(size_);
  for (ScreenOverlay* o : overlays) o->drawOverlay(*overlay_);
  overlay_->end();
}

void SdlRenderer::gather(Scene& scene) {
  cameras_.clear();
  drawables_.clear();
  cache_->beginFrame();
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
        cache_->keepLabel(label->id());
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
      painter_->label(*static_cast<TextLabel*>(d.component), modelView, ppu);
    } else {
      painter_->sprite(*static_cast<SpriteRenderer*>(d.component), modelView, ppu);
    }
  }
}

bool SdlRenderer::saveScreenshot(const std::filesystem::path& png, std::string* error) {
  if (!drawn_) {
    setError(error, "no frame has been drawn yet");
    return false;
  }
  if (!frameKept()) {
    setError(error, "the last frame went straight to the window (ask for it with keepNextFrame)");
    return false;
  }
  return ScreenshotWriter::save(*renderer_, surface_.get(), target_.get(), size_, png, error);
}

}  // namespace fletch
