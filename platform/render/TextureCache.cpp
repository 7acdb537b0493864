#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"

namespace fletch {

namespace {
// Expired picture entries are swept this often (in drawn frames).
constexpr uint64_t kPruneEvery = 240;
}  // namespace

TextureCache::TextureCache(SDL_Renderer& renderer, bool atlas, int atlasPageSide)
    : renderer_(renderer) {
  if (atlas) atlas_.emplace(renderer, atlasPageSide);
  SDL_RendererInfo info{};
  keepsPixels_ =
      SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void TextureCache::reportOnce(bool& flag, const std::string& what) {
  if (flag || !log_) return;
  flag = true;
  log_->error(what);
}

void TextureCache::beginFrame() {
  for (auto& [id, l] : labels_) {
    l.kept = l.drawn = false;
    for (auto& g : l.sizes) g->drawn = false;
  }
}

void TextureCache::keepLabel(uint64_t labelId) {
  if (auto it = labels_.find(labelId); it != labels_.end()) it->second.kept = true;
}

TextureRegion TextureCache::picture(const Texture& texture) {
  Picture& entry = pictures_[texture.key()];
  // A live weak handle means the very same pixels; an expired one, a new picture at an old
  // address.
  if (entry.region && !entry.alive.expired()) return entry.region;
  SDL_Surface* pixels = texture.surface();
  if (log_)
    for (const std::string& warning : texture.takeWarnings()) log_->warning("renderer: " + warning);
  if (!pixels) {
    // Said once a picture, and once for all of them when their one cause is SDL_image missing.
    if (log_ && pictureRefused_.insert(texture.path()).second &&
        refusals_.insert(texture.error()).second)
      log_->error("renderer: " + texture.error());
    pictures_.erase(texture.key());
    return {};
  }
  entry = Picture{};
  entry.alive = texture.alive();
  if (atlas_) {
    if (auto placed = atlas_->place(pixels, entry.page)) {
      entry.region = *placed;
      // The page holds them now; they are decoded again if the device loses it.
      texture.dropPixels();
      return entry.region;
    }
    entry.page = -1;
  }
  entry.texture = uploadPicture(pixels, entry.pixels);
  if (!entry.texture && !entry.pixels) {
    reportOnce(uploadFailed_, "renderer: cannot upload picture " + shortQuote(texture.path()) +
                                  ": " + SDL_GetError());
    pictures_.erase(texture.key());
    return {};
  }
  entry.region = {
      entry.texture.get(), {0, 0, pixels->w, pixels->h}, pixels->w, pixels->h, entry.pixels.get()};
  texture.dropPixels();
  return entry.region;
}

TextureHandle TextureCache::uploadPicture(SDL_Surface* pixels, SurfaceHandle& own) {
  if (!keepsPixels_) return TextureHandle(SDL_CreateTextureFromSurface(&renderer_, pixels));
  // The software renderer copies, stretches and turns pictures from texels of ours (a
  // texture's memory is SDL's own, out of reach): the picture's one copy is that surface, and
  // the renderer makes a texture of it only for what SDL must draw (triangles).
  own.reset(SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0));
  return nullptr;
}

TextureRegion TextureCache::white() {
  if (!atlas_ || white_) return white_;
  SurfaceHandle one(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!one) return {};
  *static_cast<Uint32*>(one->pixels) = 0xffffffffu;
  if (auto placed = atlas_->place(one.get(), whitePage_)) white_ = *placed;
  return white_;
}

const TextureCache::Glyphs* TextureCache::glyphs(TextLabel& label, int pointSize, float maxPixels) {
  LabelGlyphs& all = labels_[label.id()];
  all.drawn = true;
  auto it = std::find_if(all.sizes.begin(), all.sizes.end(), [&](const auto& g) {
    return g->pointSize == pointSize && g->maxPixels == maxPixels;
  });
  if (it == all.sizes.end()) {
    all.sizes.push_back(std::make_unique<Glyphs>());
    it = std::prev(all.sizes.end());
    (*it)->pointSize = pointSize;
    (*it)->maxPixels = maxPixels;
  }
  Glyphs& entry = **it;
  entry.drawn = true;
  if (entry.region && entry.version == label.version()) return &entry;
  retire(entry);
  SurfaceHandle pixels = render(label, pointSize);
  if (!pixels) return nullptr;
  // Too wide: smaller sizes until it fits (glyph widths do not scale exactly with the size,
  // so a second step may be needed).
  for (int size = pointSize, tries = 0;
       maxPixels > 0 && pixels->w > maxPixels && size > 1 && tries < 4; ++tries) {
    size = std::max(1, std::min(size - 1, int(std::floor(size * maxPixels / pixels->w))));
    pixels = render(label, size);
    if (!pixels) return nullptr;
  }
  if (!upload(entry, std::move(pixels), label.text())) return nullptr;
  entry.version = label.version();
  entry.generation = ++generations_;
  label.countRender();
  return &entry;
}

SurfaceHandle TextureCache::render(TextLabel& label, int pointSize) {
  TTF_Font* font = fonts_.at(pointSize);
  const TtfFunctions* ttf = fonts_.ttf();
  if (!font || !ttf) {
    reportOnce(fontFailed_, "renderer: labels are not drawn: " + fonts_.error());
    return nullptr;
  }
  ttf->TTF_SetFontWrappedAlign(font, label.align() == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                     : label.align() == TextAlign::Right
                                         ? TTF_WRAPPED_ALIGN_RIGHT
                                         : TTF_WRAPPED_ALIGN_CENTER);
  // A text too large for any texture is refused before its pixels are made: a megabyte of
  // text would otherwise make a surface of gigabytes.
  std::string tooLarge = sizeProblem(*ttf, font, label.text());
  if (!tooLarge.empty()) {
    reportOnce(uploadFailed_,
               "renderer: cannot draw the text " + shortQuote(label.text()) + ": " + tooLarge);
    return nullptr;
  }
  // White glyphs: the label's colour tints them, so a colour change needs no new texture.
  SDL_ClearError();
  SurfaceHandle surface(ttf->TTF_RenderUTF8_Blended_Wrapped(font, label.text().c_str(),
                                                            SDL_Color{255, 255, 255, 255}, 0));
  // Pages take ARGB8888 texels (SDL_ttf's blended text is that already).
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) {
    std::string why = TTF_GetError();
    reportOnce(uploadFailed_, "renderer: cannot draw the text " + shortQuote(label.text()) + ": " +
                                  (why.empty() ? "SDL gave no reason" : why));
  }
  return surface;
}

bool TextureCache::upload(Glyphs& entry, SurfaceHandle pixels, const std::string& text) {
  entry.width = pixels->w;
  entry.height = pixels->h;
  if (atlas_ && atlas_->fits(pixels->w, pixels->h)) {
    // The first page may always be made; a further one only once scraps are packed away.
    const bool mayOpenPage = labelsRepacked_ || atlas_->pageCount() == 0;
    if (auto placed = atlas_->place(pixels.get(), entry.page, mayOpenPage)) {
      entry.region = *placed;
      return true;
    }
    entry.page = -1;
    labelsShort_ = true;
  }
  entry.texture.reset(SDL_CreateTextureFromSurface(&renderer_, pixels.get()));
  if (!entry.texture) {
    // One line about failed uploads is enough, pictures' and labels' alike.
    std::string why = SDL_GetError();
    reportOnce(uploadFailed_, "renderer: cannot draw the text " + shortQuote(text) + ": " +
                                  (why.empty() ? "SDL gave no reason" : why));
    return false;
  }
  entry.region = {entry.texture.get(), {0, 0, pixels->w, pixels->h}, pixels->w, pixels->h};
  return true;
}

void TextureCache::retire(Glyphs& entry) {
  if (entry.texture) retired_.push_back(std::move(entry.texture));
  if (entry.page >= 0) retiredRoom_.emplace_back(entry.page, entry.region.rect);
  entry.page = -1;
  entry.region = {};
}

void TextureCache::giveBack(Glyphs& entry) {
  if (entry.page >= 0 && atlas_) atlas_->release(entry.page, entry.region.rect);
  entry.page = -1;
  entry.region = {};
  entry.texture.reset();
}

std::string TextureCache::sizeProblem(const TtfFunctions& ttf, TTF_Font* font,
                                      const std::string& text) const {
  SDL_RendererInfo info{};
  int limit = kMaxTextureSide;
  if (SDL_GetRendererInfo(&renderer_, &info) == 0) {
    if (info.max_texture_width > 0) limit = std::min(limit, info.max_texture_width);
    if (info.max_texture_height > 0) limit = std::min(limit, info.max_texture_height);
  }
  // Lines break only at newlines; the widest line and the number of lines give the size.
  int64_t widest = 0, lines = 0;
  for (size_t begin = 0; begin <= text.size(); ++lines) {
    size_t end = std::min(text.find('\n', begin), text.size());
    int w = 0, h = 0;
    if (end > begin && ttf.TTF_SizeUTF8(font, text.substr(begin, end - begin).c_str(), &w, &h) == 0)
      widest = std::max<int64_t>(widest, w);
    begin = end + 1;
  }
  int64_t high = lines * std::max(ttf.TTF_FontLineSkip(font), ttf.TTF_FontHeight(font));
  if (widest <= limit && high <= limit) return {};
  return "it would be " + std::to_string(widest) + " x " + std::to_string(high) +
         " pixels, more than the " + std::to_string(limit) + " a texture side can hold";
}

void TextureCache::clear() {
  pictures_.clear();
  if (atlas_) atlas_->clear();
  white_ = {};
  whitePage_ = -1;
  labels_.clear();
  retired_.clear();
  retiredRoom_.clear();
  labelsShort_ = labelsRepacked_ = false;
}

void TextureCache::endFrame(uint64_t frame) {
  retired_.clear();
  if (atlas_)
    for (const auto& [page, rect] : retiredRoom_) atlas_->release(page, rect);
  retiredRoom_.clear();
  // Labels whose object is gone give their glyphs back at once, drawn ones the sizes they
  // were not drawn at.
  auto dropIf = [this](std::vector<std::unique_ptr<Glyphs>>& sizes, auto&& gone) {
    std::erase_if(sizes, [&](const auto& g) {
      if (!gone(*g)) return false;
      giveBack(*g);
      return true;
    });
  };
  for (auto it = labels_.begin(); it != labels_.end();) {
    LabelGlyphs& l = it->second;
    if (!l.drawn && !l.kept) {
      dropIf(l.sizes, [](const Glyphs&) { return true; });
      it = labels_.erase(it);
      continue;
    }
    if (l.drawn) dropIf(l.sizes, [](const Glyphs& g) { return !g.drawn; });
    ++it;
  }
  // Scraps between glyphs that came and went: repacked once; still short, a label may open a
  // page in the next frame.
  if (labelsShort_ && !labelsRepacked_) {
    for (auto& [id, l] : labels_)
      for (auto& g : l.sizes) giveBack(*g);
    labelsRepacked_ = true;
  } else if (!labelsShort_) {
    labelsRepacked_ = false;
  }
  labelsShort_ = false;
  if (frame % kPruneEvery != 0) return;
  std::erase_if(pictures_, [](const auto& e) { return e.second.alive.expired(); });
  if (!atlas_) return;
  // A page none of whose pictures live any more takes new ones from its top again.
  std::vector<bool> used(size_t(atlas_->pageCount()), false);
  for (const auto& [key, p] : pictures_)
    if (p.page >= 0) used[size_t(p.page)] = true;
  for (const auto& [id, l] : labels_)
    for (const auto& g : l.sizes)
      if (g->page >= 0) used[size_t(g->page)] = true;
  if (whitePage_ >= 0) used[size_t(whitePage_)] = true;
  for (int page = 0; page < atlas_->pageCount(); ++page)
    if (!used[size_t(page)]) atlas_->emptyPage(page);
}

}  // namespace fletch
