// The renderer's GPU copies: pictures, kept while the picture lives, and a texture of glyphs
// per text label and size it is drawn at (two cameras may show one label at two sizes in one
// frame), made again only when its text changes. With an atlas (GPU renderers)
// pictures and glyphs share a few large pages so that SDL can draw runs of them in one call;
// very large ones, and all of them on a renderer without an atlas, get a texture of their own.
// Glyphs give their room back at the end of the frame their text changes or their label
// goes; expired pictures every few seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/FontCache.h"
#include "platform/render/TextureAtlas.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class Log;
class TextLabel;
class Texture;

class TextureCache {
 public:
  // A label's text at one size in white, `width` × `height` texels at `region`.
  struct Glyphs {
    TextureRegion region;
    TextureHandle texture;  // its own, when not on a page
    int page = -1;
    int width = 0, height = 0;
    uint64_t version = 0;
    int pointSize = 0;  // asked for; the glyphs may be smaller to fit the label's width
    float maxPixels = 0;
    bool drawn = false;       // in this frame
    uint64_t generation = 0;  // new with every texture made, for the renderer's frame compare
  };

  // `atlas`: pack pictures into shared pages (worth it where draw calls cost, on a GPU) of
  // `atlasPageSide` texels.
  TextureCache(SDL_Renderer& renderer, bool atlas, int atlasPageSide = 2048);
  bool usesAtlas() const { return atlas_.has_value(); }
  // Atlas pages made so far (0 without an atlas).
  int atlasPages() const { return atlas_ ? atlas_->pageCount() : 0; }

  // Where the first failure of each kind is reported (once); null keeps quiet.
  void setLog(Log* log) { log_ = log; }

  // Before gathering a frame: every label counts as gone until it is seen.
  void beginFrame();
  // A label of a switched-on or switched-off object that still exists keeps its glyphs: all
  // of its sizes when it is not drawn, the sizes it was drawn at when it is.
  void keepLabel(uint64_t labelId);
  // After drawing frame number `frame`: frees what is no longer needed.
  void endFrame(uint64_t frame);
  // Forgets every texture (the device lost them); they are made again when next asked for.
  void clear();

  // Where the picture's texels are, uploaded on first use (the picture then lets its decoded
  // pixels go); empty (reported once) when they cannot be. On the software renderer a picture
  // has no texture: the region's `pixels` are the cache's own copy of its texels, which the
  // renderer draws from (and makes a texture of where SDL must draw it).
  TextureRegion picture(const Texture& texture);
  // One white texel on an atlas page, so that plain colour quads join the pictures' runs;
  // empty without an atlas.
  TextureRegion white();
  // The label's glyphs at `pointSize`, or smaller so that they are at most `maxPixels` wide
  // (0: no limit); null (reported once) when they cannot be made. The glyphs and their texture
  // stay valid until the end of the frame, whatever else is asked for in it.
  const Glyphs* glyphs(TextLabel& label, int pointSize, float maxPixels = 0);
  // The font the labels use, for other text on the same renderer (overlays).
  FontCache& fonts() { return fonts_; }
  // The point size whose line spacing is closest to `linePixels`.
  int pointSizeForLine(float linePixels) { return fonts_.pointSizeForLine(linePixels); }

 private:
  struct Picture {
    TextureHandle texture;  // its own, when not on a page
    SurfaceHandle pixels;   // its texels, kept for the software renderer to draw from
    TextureRegion region;
    int page = -1;
    std::weak_ptr<const void> alive;
  };
  // One label's glyphs, a set per size drawn; each set stays where it is in memory.
  struct LabelGlyphs {
    std::vector<std::unique_ptr<Glyphs>> sizes;
    bool kept = false, drawn = false;  // in this frame
  };
  void reportOnce(bool& flag, const std::string& what);
  // A texture of the picture's own, or on the software renderer (no texture) its texels copied
  // into `own`.
  TextureHandle uploadPicture(SDL_Surface* pixels, SurfaceHandle& own);
  // The label's text at `pointSize` in white ARGB8888, or null (reported once).
  SurfaceHandle render(TextLabel& label, int pointSize);
  // Puts the glyphs on a page, or in a texture of their own; false (reported once) if neither.
  bool upload(Glyphs& entry, SurfaceHandle pixels, const std::string& text);
  // The glyphs' texels are no longer drawn after this frame: their texture or room goes then.
  void retire(Glyphs& entry);
  // Their room goes back to its page now (the frame is over).
  void giveBack(Glyphs& entry);
  // Why `text` cannot become one texture at this font, or empty when it can.
  std::string sizeProblem(const TtfFunctions& ttf, TTF_Font* font, const std::string& text) const;
  // The largest texture side any renderer is sure to take.
  static constexpr int kMaxTextureSide = 16384;

  SDL_Renderer& renderer_;
  Log* log_ = nullptr;
  FontCache fonts_;
  std::optional<TextureAtlas> atlas_;
  std::unordered_map<const void*, Picture> pictures_;
  TextureRegion white_;
  int whitePage_ = -1;
  std::unordered_map<uint64_t, LabelGlyphs> labels_;
  // Glyphs made again in this frame: an earlier drawing of it may still use the old texture
  // or room, given back when the frame is over.
  std::vector<TextureHandle> retired_;
  std::vector<std::pair<int, SDL_Rect>> retiredRoom_;
  // A label found no room on the pages (they are full of scraps, or of live glyphs): at the
  // frame's end every label's room is given back and packed again as it is next drawn; only
  // if that is not enough does a label open a page.
  bool labelsShort_ = false, labelsRepacked_ = false;
  bool uploadFailed_ = false, fontFailed_ = false;
  // Pictures that cannot be shown, each said once: each names its own file.
  std::set<std::string> pictureRefused_;
  std::set<std::string> refusals_;  // the reasons said
  bool keepsPixels_ = false;  // software renderer: pictures' texels are kept beside the texture
  uint64_t generations_ = 0;
};

}  // namespace fletch
