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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
  if (!r && error) *error = "the size is below 1 x 1";
  return r;
}

namespace {

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// The keys of the frame's clears, apart from every drawing's.
constexpr uint64_t kClearKey = 0xc1ea000000000000ull;

// Names a drawing from frame to frame: its component as one camera sees it. Mixed, so that the
// pieces of one sprite (key + 1, key + 2, ...) never run into another's.
uint64_t drawingKey(const void* component, uint32_t camera) {
  uint64_t k = uint64_t(reinterpret_cast<uintptr_t>(component)) * 0x9e3779b97f4a7c15ull;
  k ^= (k >> 29) ^ (uint64_t(camera) * 0xbf58476d1ce4e5b9ull);
  return k * 0x94d049bb133111ebull;
}

// A Linux desktop without a GPU render device (a VM, a server under Xvfb) runs OpenGL through
// Mesa's software rasteriser: its LLVM threads cost two to three times the CPU of SDL's own
// software renderer for our frames, 80 MiB more memory and a slower start. There SDL's
// software renderer draws the frame instead, shown through the window's own surface.
// SDL_RENDER_DRIVER set by hand decides.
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
  // SDL's software renderer asked for by name is ours to play: making SDL's own would ask for
  // the window's surface before the hint below is set, and SDL then backs that surface with a
  // GL texture where it can (Mesa's rasteriser and its threads under every present).
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = desktopWithoutGpu() || (driver && SDL_strcasecmp(driver, "software") == 0);
  if (!software) {
    // SDL merges runs of quads with the same texture and blending into one draw call; it does
    // so by itself when it picks the driver, and this keeps it so should a driver hint be set.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), -1, flags));
    r->rendererFlags_ = flags;
    SDL_RendererInfo info{};
    if (!r->renderer_) {
      // No GPU driver: the software renderer still plays, slowly.
      software = true;
      r->startWarning_ = "no accelerated renderer; drawing in software";
    } else if (SDL_GetRendererInfo(r->renderer_.get(), &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
      // SDL fell back to its software renderer: ours draws into a surface of its own instead,
      // as a window with an SDL renderer may not be drawn into through its surface.
      r->renderer_.reset();
      software = true;
    }
  }
  if (software) {
    // The window's pixels go to X or Wayland as they are, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r->shown_ = std::make_unique<WindowSurface>(*r->window_);
    const SDL_Point pixels = r->shown_->size();
    if (pixels.x < 1 || pixels.y < 1 || !r->makeSoftware({pixels.x, pixels.y})) {
      setError(error, std::string("cannot draw into the window: ") +
                          (r->shown_->failure().empty() ? SDL_GetError() : r->shown_->failure()));
      return nullptr;
    }
    r->finishSetUp(false);
    return r;
  }
  // A GPU pays per draw call, and SDL merges only runs of one texture: pictures share atlas
  // pages there.
  r->finishSetUp(true);
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::openHeadless(glm::ivec2 size, bool atlas,
                                                       int atlasPageSide) {
  if (size.x < 1 || size.y < 1) return nullptr;
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->atlasPageSide_ = atlasPageSide;
  // The surface and SDL's renderer on it come with the first frame drawn: most headless runs
  // (tests, duels, the bot) draw none, and zeroing a 1280 x 720 frame is a tenth of their start.
  r->size_ = size;
  r->atlas_ = atlas;
  r->software_ = true;
  r->surfacePending_ = true;
  return r;
}

bool SdlRenderer::makePendingSurface() {
  if (!surfacePending_) return true;
  if (!surfaceFailure_.empty()) return false;
  if (makeSoftware(size_)) {
    surfacePending_ = false;
    finishSetUp(atlas_);
    return true;
  }
  surfaceFailure_ = "cannot make a " + std::to_string(size_.x) + " x " + std::to_string(size_.y) +
                    " drawing surface: " + SDL_GetError();
  renderer_.reset();
  surface_.reset();
  // Said once; saveScreenshot says it again to whoever asks for the frame.
  if (log_) log_->error("renderer: " + surfaceFailure_);
  return false;
}

bool SdlRenderer::makeSoftware(glm::ivec2 size) {
  // The pictures' own format: SDL's software blits and triangles take their fast paths only
  // when source and target formats match. Screenshots drop the alpha channel.
  // In a window whose surface keeps its pixels, the frame is drawn in them: nothing is copied
  // to show it.
  surface_ = shown_ ? shown_->frameOver(SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (surface_ && (surface_->w != size.x || surface_->h != size.y)) surface_.reset();
  overWindow_ = surface_ != nullptr;
  if (!surface_)
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) return false;
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  return renderer_ != nullptr;
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::finishSetUp(bool atlas) {
  atlas_ = atlas;
  SDL_RendererInfo info{};
  software_ =
      SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  cache_ = std::make_unique<TextureCache>(*renderer_, atlas, atlasPageSide_);
  painter_ = std::make_unique<QuadPainter>(list_, *cache_);
  player_ = std::make_unique<DrawPlayer>(*renderer_, software_ ? surface_.get() : nullptr, paths_);
  refreshSize();
}

void SdlRenderer::setStraightPaths(StraightPaths paths) {
  paths_ = paths;
  if (renderer_)
    player_ =
        std::make_unique<DrawPlayer>(*renderer_, software_ ? surface_.get() : nullptr, paths_);
  frameValid_ = false;
}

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
  if (shown_) {
    const SDL_Point pixels = shown_->size();
    return pixels.x > 0 && pixels.y > 0 ? glm::ivec2(pixels.x, pixels.y) : size_;
  }
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) return size_;
  return {std::max(w, 1), std::max(h, 1)};
}

void SdlRenderer::texturesLost() {
  if (cache_) cache_->clear();
  if (player_) player_->clear();
  if (overlay_) overlay_->clear();
  frameValid_ = false;
  target_.reset();
  kept_ = false;
  // Whatever was on the screen went with the device: the next frame is drawn even if nothing
  // in the scene changed.
  redraw_ = true;
}

void SdlRenderer::contextLost() {
  // Only a GPU window's renderer has a context to lose; the software surface keeps its pixels.
  // What was made on the context goes now, while the calls that free it do nothing (a lost
  // WebGL context answers every call without a word).
  if (window_ && renderer_ && !software_) dropRenderer();
}

bool SdlRenderer::contextRestored() {
  if (renderer_) return true;
  if (!window_) return false;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rendererFlags_));
  if (!renderer_) {
    if (log_ && !remakeFailed_)
      log_->error(std::string("renderer: cannot make the renderer again: ") + SDL_GetError());
    remakeFailed_ = true;
    return false;
  }
  remakeFailed_ = false;
  finishSetUp(atlas_);
  if (log_) cache_->setLog(log_);
  redraw_ = true;
  return true;
}

void SdlRenderer::dropRenderer() {
  // Everything made on the renderer goes before it.
  overlay_.reset();
  player_.reset();
  painter_.reset();
  cache_.reset();
  target_.reset();
  list_ = {};
  lastList_ = {};
  frameValid_ = false;
  kept_ = false;
  drawn_ = false;
#ifdef __EMSCRIPTEN__
  // The renderer deletes its WebGL context, and Emscripten's deletion also drops every event
  // handler on the canvas: SDL's mouse and touch. The canvas keeps its one context, which
  // comes back in place, so its handlers stay.
  EM_ASM({
    Module.fletchKeptRemoval = JSEvents.removeAllHandlersOnTarget;
    JSEvents.removeAllHandlersOnTarget = function(){};
  });
  renderer_.reset();
  EM_ASM({
    JSEvents.removeAllHandlersOnTarget = Module.fletchKeptRemoval;
    delete Module.fletchKeptRemoval;
  });
#else
  renderer_.reset();
#endif
}

void SdlRenderer::refreshSize() {
  size_ = drawableSize();
}

void SdlRenderer::draw(Scene& scene) {
  log_ = &scene.systems().log;
  // Said in the first frame drawn: the window is made before it has a log to say it to.
  if (!startWarning_.empty()) log_->warning(std::exchange(startWarning_, {}));
  if (shown_ && !fitWindow()) return;
  if (!makePendingSurface()) return;
  // The graphics context is lost: nothing can be drawn until it comes back.
  if (!renderer_) return;
  cache_->setLog(log_);
  SDL_Renderer* sdl = renderer_.get();
  if (window_ && !software_) SDL_SetRenderTarget(sdl, nullptr);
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

  list_.begin({size_.x, size_.y});
  list_.clear(kClearKey, {0, 0, 0, 255});
  painter_->beginFrame(size_);
  gather(scene);
  const SDL_Rect screen{0, 0, size_.x, size_.y};
  for (uint32_t i = 0; i < cameras_.size(); ++i) {
    Camera& camera = *cameras_[i].camera;
    // The camera's viewport in SDL's top-left pixel space: what it draws is moved there and
    // cut to it.
    ScreenRect r = camera.pixelRect();
    SDL_Rect view{int(r.min.x), size_.y - int(r.max.y), int(r.size().x), int(r.size().y)};
    if (view.w < 1 || view.h < 1) continue;
    bool whole = view.x == 0 && view.y == 0 && view.w == size_.x && view.h == size_.y;
    list_.setView(view);
    painter_->setView({view.w, view.h});
    if (camera.clears()) {
      SDL_Color bg = QuadPainter::toColor(camera.background());
      if (whole) {
        list_.clear(kClearKey + 1 + i, bg);
      } else {
        // An inset fills only its own rectangle, and may let the view under it show through.
        list_.fill(kClearKey + 1 + i, {0, 0, view.w, view.h}, bg,
                   bg.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
    }
    drawCamera(camera, i);
    list_.setView(screen);
    painter_->setView(size_);
  }
  drawOverlays(scene.systems().overlays.all());
  const bool inParts = play();
  if (overlay_) overlay_->end();

  if (software_) {
    // Runs the queued commands into the surface, then shows what changed of it.
    SDL_RenderFlush(sdl);
    if (shown_ && !shown_->present(*surface_, damage_.rects(), !inParts) && !presentFailed_ &&
        log_) {
      presentFailed_ = true;
      log_->error("renderer: cannot show the frame in the window: " + shown_->failure());
    }
  } else if (window_) {
    if (kept_) {
      SDL_SetRenderTarget(sdl, nullptr);
      SDL_RenderCopy(sdl, target_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(sdl);
  }
  drawn_ = true;
  ++frames_;
  cache_->endFrame(frames_);
}

void SdlRenderer::drawOverlays(const std::vector<ScreenOverlay*>& overlays) {
  if (overlays.empty() && !overlay_) return;
  if (!overlay_) overlay_ = std::make_unique<SdlOverlayCanvas>(*renderer_, cache_->fonts());
  overlay_->begin(size_, list_);
  for (ScreenOverlay* o : overlays) o->drawOverlay(*overlay_);
}

bool SdlRenderer::play() {
  // Every picture is stretched to new sizes after a resize.
  if (lastList_.screen().x != size_.x || lastList_.screen().y != size_.y) player_->clear();
  player_->beginFrame(list_);
  const bool inParts =
      software_ && frameValid_ && damage_.find(lastList_, list_, player_->freshAreas());
  if (inParts) {
    lastPixels_ = damage_.area();
    for (const SDL_Rect& r : damage_.rects()) player_->play(list_, &r);
  } else {
    lastPixels_ = int64_t(size_.x) * int64_t(size_.y);
    player_->play(list_, nullptr);
  }
  player_->endFrame();
  if (!player_->failure().empty() && !drawFailed_ && log_) {
    drawFailed_ = true;
    log_->error("renderer: cannot draw a quad: " + player_->failure());
  }
  frameValid_ = software_;
  std::swap(list_, lastList_);
  return inParts;
}

bool SdlRenderer::fitWindow() {
  const glm::ivec2 want = drawableSize();
  if (renderer_ && surface_ && surface_->w == want.x && surface_->h == want.y &&
      (!overWindow_ || shown_->holds(*surface_)))
    return true;
  // The frame is a surface of the window's size (or over the window's own pixels), and SDL's
  // software renderer draws into the surface it was made with: a resized window, or a window
  // surface made anew, gets a new one, and pictures are uploaded again.
  dropRenderer();
  if (!makeSoftware(want)) {
    if (log_ && !remakeFailed_)
      log_->error(std::string("renderer: cannot draw at the window's new size: ") + SDL_GetError());
    remakeFailed_ = true;
    renderer_.reset();
    return false;
  }
  remakeFailed_ = false;
  finishSetUp(false);
  return true;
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

void SdlRenderer::drawCamera(Camera& camera, uint32_t cameraIndex) {
  const glm::mat4 view = camera.worldToView();
  const float ppu = camera.pixelsPerUnit();
  items_.clear();
  for (uint32_t i = 0; i < drawables_.size(); ++i) {
    const Drawable& d = drawables_[i];
    if (!camera.drawsLayer(d.layer)) continue;
    if (d.isLabel && camera.minTextPixels() > 0) {
      // A line's height on this camera's screen: its font size, as tall as its object is scaled.
      float lineHeight = static_cast<const TextLabel*>(d.component)->fontSize() *
                         glm::length(glm::vec3(d.world[1])) * ppu;
      if (lineHeight < camera.minTextPixels()) continue;
    }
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
    uint64_t key = drawingKey(d.component, cameraIndex);
    if (d.isLabel) {
      painter_->label(*static_cast<TextLabel*>(d.component), modelView, ppu, key);
    } else {
      painter_->sprite(*static_cast<SpriteRenderer*>(d.component), modelView, ppu, key);
    }
  }
}

bool SdlRenderer::saveScreenshot(const std::filesystem::path& png, std::string* error) {
  if (!surfaceFailure_.empty()) {
    setError(error, surfaceFailure_);
    return false;
  }
  if (!renderer_ && !surfacePending_) {
    setError(error, "the graphics context is lost");
    return false;
  }
  if (!drawn_) {
    setError(error, "no frame has been drawn yet");
    return false;
  }
  if (!frameKept()) {
    setError(error, "the last frame went straight to the window (ask for it with keepNextFrame)");
    return false;
  }
  if (overWindow_ && !shown_->holds(*surface_)) {
    setError(error, "the window's surface was made anew since the last frame was drawn");
    return false;
  }
  return ScreenshotWriter::save(*renderer_, surface_.get(), target_.get(), size_, png, error);
}

}  // namespace fletch
