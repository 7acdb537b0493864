// The SDL2 renderer: a window with an accelerated, vsynced renderer; or SDL's software renderer
// drawing into a surface of ours or into the window's own pixels, shown through the window's
// surface (a desktop without a GPU) or kept off screen for tests, screenshots and benchmarks. Each
// frame it clears, then lets every enabled camera of a switched-on object draw (by depth; the main
// camera first, the "uiCamera" display camera on top) the sprites and labels of the layers it sees,
// farthest first. QuadPainter records the frame's quads into a DrawList, which DrawPlayer plays
// into SDL; the textures come from TextureCache, screenshots from ScreenshotWriter. Where the last
// frame's pixels stay on the surface (software) only the parts of the screen where the frame
// differs from the last one are drawn again (FrameDamage), and only those are shown in the window
// (WindowSurface: drawn in the window's own pixels where they are kept, else copied there).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawPlayer.h"
#include "platform/render/QuadPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlOverlayCanvas.h"
#include "platform/render/TextureCache.h"
#include "platform/render/software/FrameDamage.h"
#include "platform/render/software/StraightPaths.h"
#include "platform/render/software/WindowSurface.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class Camera;
class Component;
class Log;
class ScreenOverlay;

class SdlRenderer : public Renderer {
 public:
  // A resizable high-density window of `size` points; null with `error` set when there is no
  // display or no renderer for it.
  static std::unique_ptr<SdlRenderer> openWindow(const std::string& title, glm::ivec2 size,
                                                 std::string* error);
  // A software renderer drawing into a surface of `size` pixels (null for a size below 1 × 1),
  // made when the first frame is drawn (a failure then is logged and said by saveScreenshot).
  // `atlas` packs its pictures as a GPU window does (tests of the atlas; software gains
  // nothing from it), on pages of `atlasPageSide` texels (small ones fill up in tests).
  static std::unique_ptr<SdlRenderer> openHeadless(glm::ivec2 size, bool atlas = false,
                                                   int atlasPageSide = 2048);
  ~SdlRenderer() override;

  void draw(Scene& scene) override;
  bool saveScreenshot(const std::filesystem::path& png, std::string* error) override;
  glm::ivec2 drawableSize() const override;
  void texturesLost() override;
  void contextLost() override;
  bool contextRestored() override;
  bool hasWindow() const override { return window_ != nullptr; }
  glm::ivec2 windowPoints() const override;
  std::string unseenReason() const override;
  // The SDL window, or null when headless.
  SDL_Window* window() const { return window_.get(); }
  int refreshRate() const override;
  int maxTextureSide() const override;
  // A software window's frames are all kept on its surface: only a GPU's go off screen.
  void keepNextFrame() override { keepNext_ = window_ != nullptr && !software_; }
  bool wantsFrame() const override { return keepNext_ || redraw_; }
  bool frameKept() const override { return drawn_ && (!window_ || software_ || kept_); }
  // Whether the frame is drawn by SDL's software renderer into a surface of ours.
  bool software() const { return software_; }
  // The straight paths the software renderer takes from now on (tests force them); by default
  // those that draw as this SDL does.
  void setStraightPaths(StraightPaths paths);
  // Pixels copied into the window in the last frame (0 headless, on a GPU, or where the frame is
  // drawn in the window's own pixels).
  int64_t lastWindowPixels() const { return shown_ ? shown_->lastCopied() : 0; }
  // Pixels of the window shown anew in the last frame (0 headless or on a GPU).
  int64_t lastShownPixels() const { return shown_ ? shown_->lastShown() : 0; }
  // Whether the software window's frame is drawn straight into the window's own pixels.
  bool drawsInWindow() const { return overWindow_; }

  // Quads sent to SDL in the last frame (a wrapped sprite counts once per piece; a frame drawn
  // in parts counts a quad once per part it touches).
  int lastFrameQuads() const { return player_ ? player_->quads() : 0; }
  // Runs of quads with one texture and blend mode in the last frame: the draw calls SDL's
  // batching GPU renderers make for its sprites and labels.
  int lastFrameBatches() const { return player_ ? player_->batches() : 0; }
  // Pixels drawn again in the last frame: all of the screen, or the parts that changed.
  int64_t lastFramePixels() const { return lastPixels_; }
  // The next frame is drawn whole even where the last one is still on the surface (benchmarks
  // of drawing).
  void drawWholeNextFrame() { frameValid_ = false; }
  // Pictures kept pre-stretched for the software renderer, and their pixels.
  size_t scaledPictures() const { return player_ ? player_->scaledPictures() : 0; }
  int64_t scaledPixels() const { return player_ ? player_->scaledPixels() : 0; }
  // Glyph textures the overlays' texts have been given so far.
  uint64_t overlayTextsMade() const { return overlay_ ? overlay_->textsMade() : 0; }
  // Whether pictures are packed into atlas pages.
  bool usesAtlas() const { return cache_ ? cache_->usesAtlas() : surfacePending_ && atlas_; }
  // Atlas pages made so far (0 without an atlas).
  int atlasPages() const { return cache_ ? cache_->atlasPages() : 0; }

 private:
  // One sprite or label of a switched-on object, gathered once per frame for all cameras.
  struct Drawable {
    Component* component;
    bool isLabel;
    int layer;
    int order;
    glm::mat4 world;
  };
  // A drawable as one camera sees it.
  struct Item {
    float depth;  // distance in front of the camera's plane
    int order;
    uint32_t index;  // into drawables_, which is in scene order
  };
  struct CameraEntry {
    Camera* camera;
    float depth;
    int rank;
    uint32_t index;
  };

  SdlRenderer() = default;
  void refreshSize();
  void gather(Scene& scene);
  void drawCamera(Camera& camera, uint32_t cameraIndex);
  // After every camera: the engine's overlays, in the order they were added.
  void drawOverlays(const std::vector<ScreenOverlay*>& overlays);
  // Plays the recorded frame: all of it, or where it differs from the last one; false when
  // it was drawn whole.
  bool play();
  // Sets up the parts every renderer has, once renderer_ is made.
  void finishSetUp(bool atlas);
  // A software renderer drawing into a new surface of `size` pixels; false when SDL cannot.
  bool makeSoftware(glm::ivec2 size);
  // A headless renderer's surface and everything drawn on it, made at its first frame; false
  // (with surfaceFailure_ set) when SDL cannot.
  bool makePendingSurface();
  // A software window's frame at the window's size (made again after a resize); false when
  // there is none.
  bool fitWindow();
  // Drops the SDL renderer and everything made on it.
  void dropRenderer();

  // Quits SDL's video when the window's renderer goes (declared first: it goes last).
  struct Video {
    bool started = false;
    ~Video();
  } video_;
  WindowHandle window_;
  SurfaceHandle surface_;    // software: the frame itself
  bool overWindow_ = false;  // surface_ lies over the window's own pixels
  RendererHandle renderer_;
  std::unique_ptr<WindowSurface> shown_;  // a software window's surface
  TextureHandle target_;                  // windowed: a frame drawn off screen to be saved
  // Its textures belong to renderer_ and go before it.
  std::unique_ptr<TextureCache> cache_;
  std::unique_ptr<QuadPainter> painter_;
  std::unique_ptr<DrawPlayer> player_;
  std::unique_ptr<SdlOverlayCanvas> overlay_;  // the engine's overlays (advert placeholders)
  glm::ivec2 size_{0};
  glm::ivec2 targetSize_{0};
  bool drawn_ = false;
  bool keepNext_ = false;  // the next frame goes through target_
  bool redraw_ = false;    // the next frame is drawn whatever changed
  bool kept_ = false;      // the last frame drawn is in target_
  Log* log_ = nullptr;
  std::string startWarning_;  // for the log, once there is one
  uint64_t frames_ = 0;
  bool software_ = false;               // SDL's software renderer: its frames stay on the surface
  std::optional<StraightPaths> paths_;  // forced by a test; else this SDL's
  bool atlas_ = false;                  // pictures share atlas pages
  bool surfacePending_ = false;         // headless, and no frame drawn yet: no surface either
  std::string surfaceFailure_;          // why the headless surface could not be made
  int atlasPageSide_ = 2048;
  uint32_t rendererFlags_ = 0;  // how the window's renderer was made, to make it again
  bool remakeFailed_ = false;   // reported once
  bool frameValid_ = false;     // the surface holds the last frame drawn
  bool drawFailed_ = false;     // reported once
  bool presentFailed_ = false;  // reported once
  int64_t lastPixels_ = 0;
  // This frame's drawing and the last one's.
  DrawList list_, lastList_;
  FrameDamage damage_;

  // Reused every frame so that drawing allocates nothing once warmed up.
  std::vector<CameraEntry> cameras_;
  std::vector<Drawable> drawables_;
  std::vector<Item> items_;
};

}  // namespace fletch
