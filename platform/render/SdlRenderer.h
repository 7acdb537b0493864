// The SDL2 renderer: a window with an accelerated, vsynced renderer, or an off-screen software
// surface for tests, screenshots and benchmarks. Each frame it clears, then lets every enabled
// camera of a switched-on object draw (by depth; the main camera first, the "uiCamera" display
// camera on top) the sprites and labels of the layers it sees, farthest first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/FontCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlOverlayCanvas.h"
#include "platform/render/WrappedQuad.h"

namespace fletch {

class Camera;
class Component;
class Log;
class ScreenOverlay;
class SpriteRenderer;
class TextLabel;
class Texture;

class SdlRenderer : public Renderer {
 public:
  // A resizable high-density window of `size` points; null with `error` set when there is no
  // display or no renderer for it.
  static std::unique_ptr<SdlRenderer> openWindow(const std::string& title, glm::ivec2 size,
                                                 std::string* error);
  // A software renderer drawing into a surface of `size` pixels (null for a size below 1 × 1).
  static std::unique_ptr<SdlRenderer> openHeadless(glm::ivec2 size);
  ~SdlRenderer() override;

  void draw(Scene& scene) override;
  bool saveScreenshot(const std::filesystem::path& png, std::string* error) override;
  glm::ivec2 drawableSize() const override { return size_; }
  SDL_Window* window() const override { return window_; }

  // Quads sent to SDL in the last frame (a wrapped sprite counts once per piece).
  int lastFrameQuads() const { return quads_; }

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
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<const void> alive;
  };
  struct CachedLabel {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t version = 0;
    int pointSize = 0;
    bool seen = false;
  };
  // A quad in SDL's pixel space (top-left origin): one corner plus its two edges.
  struct ScreenQuad {
    glm::vec2 origin, edgeX, edgeY;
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
  // After every camera: the engine's overlays, in the order they were added.
  void drawOverlays(const std::vector<ScreenOverlay*>& overlays);
  void drawCamera(Camera& camera);
  void drawSprite(const SpriteRenderer& sprite, const glm::mat4& modelView, float ppu);
  void drawLabel(TextLabel& label, const glm::mat4& modelView, float ppu);
  static ScreenQuad project(const glm::mat4& modelView, float ppu, glm::vec2 screen, glm::vec2 lo,
                            glm::vec2 hi);
  static bool offScreen(const ScreenQuad& q, glm::vec2 screen);
  // Draws an unturned quad as rectangle fills or blits; false when it must go as triangles.
  bool copyAligned(SDL_Texture* texture, glm::ivec2 texels, const ScreenQuad& q, SDL_Color color,
                   SDL_BlendMode blend);
  // Sends the quads in vertices_ (four corners each, in SDL's top-left pixel space).
  void submit(SDL_Texture* texture, SDL_BlendMode blend);
  SDL_Texture* textureFor(const Texture& texture);
  CachedLabel* glyphsFor(TextLabel& label, int pointSize);
  void pruneCaches();
  void reportOnce(bool& flag, const std::string& what);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless: the frame itself
  SDL_Texture* target_ = nullptr;   // windowed: the frame, kept readable for screenshots
  glm::ivec2 size_{0};
  glm::ivec2 targetSize_{0};
  bool drawn_ = false;
  bool videoStarted_ = false;
  Log* log_ = nullptr;
  int quads_ = 0;
  uint64_t frames_ = 0;

  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<SdlOverlayCanvas> overlay_;  // the engine's overlays (advert placeholders)
  std::unordered_map<const void*, CachedTexture> textures_;
  std::unordered_map<uint64_t, CachedLabel> labels_;

  // Reused every frame so that drawing allocates nothing once warmed up.
  std::vector<CameraEntry> cameras_;
  std::vector<Drawable> drawables_;
  std::vector<Item> items_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<QuadSpan> spansX_, spansY_;

  bool geometryFailed_ = false, textureFailed_ = false, fontFailed_ = false;
};

}  // namespace fletch
