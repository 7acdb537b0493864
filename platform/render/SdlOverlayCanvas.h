// The overlay canvas on an SDL renderer: rectangles as fills, text as glyph textures kept
// while they are drawn frame after frame and given back once a frame goes without them. What
// it draws goes into the frame's DrawList, after the scene.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/render/DrawList.h"
#include "platform/render/OverlayCanvas.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class FontCache;

class SdlOverlayCanvas : public OverlayCanvas {
 public:
  SdlOverlayCanvas(SDL_Renderer& renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

  // Brackets one frame's overlays on a screen of `size` pixels, recorded into `list`.
  void begin(glm::ivec2 size, DrawList& list);
  void end();
  // Gives back every text's glyphs (their textures were lost with the device).
  void clear() { glyphs_.clear(); }
  // Glyph textures made so far.
  uint64_t textsMade() const { return generations_; }

  glm::vec2 size() const override { return glm::vec2(size_); }
  void fill(const ScreenRect& rect, glm::vec4 colour) override;
  void text(std::string_view text, glm::vec2 centre, float lineHeight, glm::vec4 colour) override;

 private:
  struct Glyphs {
    TextureHandle texture;
    int width = 0, height = 0;
    bool seen = false;
    uint64_t generation = 0;
  };
  Glyphs* glyphsFor(const std::string& text, int pointSize);

  SDL_Renderer& renderer_;
  FontCache& fonts_;
  glm::ivec2 size_{0};
  DrawList* list_ = nullptr;
  uint64_t drawn_ = 0;  // this frame's drawings so far: their keys
  uint64_t generations_ = 0;
  std::map<std::pair<std::string, int>, Glyphs> glyphs_;
};

}  // namespace fletch
