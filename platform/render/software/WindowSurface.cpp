#include "platform/render/software/WindowSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/render/software/NearestStretch.h"

namespace fletch {

WindowSurface::WindowSurface(SDL_Window& window) : window_(window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  keeps_ = driver && keepsPixels(driver);
}

bool WindowSurface::keepsPixels(const std::string& driver) {
  for (const char* name : {"x11", "windows", "cocoa", "emscripten", "dummy", "offscreen"})
    if (driver == name) return true;
  return false;
}

SDL_Surface* WindowSurface::screen() {
  SDL_Surface* s = SDL_GetWindowSurface(&window_);
  if (!s) failure_ = SDL_GetError();
  if (under_ && !(s == under_ && s->pixels == underPixels_ && s->w == underW_ && s->h == underH_ &&
                  s->pitch == underPitch_)) {
    under_ = nullptr;
    framePixels_ = nullptr;
  }
  return s;
}

SDL_Point WindowSurface::size() {
  SDL_Surface* s = screen();
  if (!s) return {0, 0};
  return {s->w, s->h};
}

SurfaceHandle WindowSurface::frameOver(Uint32 format) {
  SDL_Surface* s = screen();
  if (!s || !keeps_ || !s->pixels) return nullptr;
  SurfaceHandle frame(
      SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, format));
  // The same 32-bit layout, so that every pixel drawn is the one a copy would have put there
  // (an XRGB window ignores the alpha byte).
  if (!frame || !NearestStretch::fits(frame.get(), s)) return nullptr;
  under_ = s;
  underPixels_ = s->pixels;
  underW_ = s->w;
  underH_ = s->h;
  underPitch_ = s->pitch;
  framePixels_ = frame->pixels;
  return frame;
}

bool WindowSurface::holds(const SDL_Surface& frame) const {
  return under_ && framePixels_ && frame.pixels == framePixels_;
}

bool WindowSurface::copy(SDL_Surface& from, SDL_Surface& to, const SDL_Rect& r) {
  if (NearestStretch::fits(&from, &to)) {
    // The same 32-bit layout: the rows as they are (an XRGB window ignores the alpha byte).
    const auto* src = static_cast<const Uint8*>(from.pixels) + int64_t(r.y) * from.pitch + r.x * 4;
    auto* dst = static_cast<Uint8*>(to.pixels) + int64_t(r.y) * to.pitch + r.x * 4;
    for (int y = 0; y < r.h; ++y, src += from.pitch, dst += to.pitch)
      std::memcpy(dst, src, size_t(r.w) * 4);
    return true;
  }
  SDL_BlendMode was = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(&from, &was);
  SDL_SetSurfaceBlendMode(&from, SDL_BLENDMODE_NONE);
  SDL_Rect src = r, dst = r;
  const bool ok = SDL_BlitSurface(&from, &src, &to, &dst) == 0;
  SDL_SetSurfaceBlendMode(&from, was);
  return ok;
}

bool WindowSurface::present(SDL_Surface& frame, const std::vector<SDL_Rect>& changed, bool whole) {
  lastCopied_ = 0;
  lastShown_ = 0;
  // Drawn straight into the window's pixels: there is nothing to copy.
  const bool over = framePixels_ && frame.pixels == framePixels_;
  SDL_Surface* screen = this->screen();
  if (!screen) return false;
  // Its pixels went with a surface SDL has made anew since it was drawn: the next frame is
  // drawn whole at the new size.
  if (over && !holds(frame)) return true;
  const bool kept = over || (keeps_ && screen == shown_ && screen->pixels == shownPixels_ &&
                             screen->w == shownW_ && screen->h == shownH_);
  // A window resized since the frame was drawn shows what fits until the next frame.
  const SDL_Rect all{0, 0, std::min(frame.w, screen->w), std::min(frame.h, screen->h)};
  rects_.clear();
  if (whole || !kept) {
    rects_.push_back(all);
  } else {
    for (const SDL_Rect& r : changed) {
      SDL_Rect in{};
      if (SDL_IntersectRect(&r, &all, &in)) rects_.push_back(in);
    }
    if (rects_.empty()) return true;
  }
  for (const SDL_Rect& r : rects_) lastShown_ += int64_t(r.w) * r.h;
  bool ok = true;
  if (!over) {
    const bool locked = SDL_MUSTLOCK(screen);
    if (locked && SDL_LockSurface(screen) != 0) {
      failure_ = SDL_GetError();
      return false;
    }
    for (const SDL_Rect& r : rects_) ok = copy(frame, *screen, r) && ok;
    lastCopied_ = lastShown_;
    if (locked) SDL_UnlockSurface(screen);
    if (!ok) failure_ = SDL_GetError();
  }
  const bool shown = SDL_UpdateWindowSurfaceRects(&window_, rects_.data(), int(rects_.size())) == 0;
  if (!shown) failure_ = SDL_GetError();
  shown_ = shown ? screen : nullptr;
  shownPixels_ = screen->pixels;
  shownW_ = screen->w;
  shownH_ = screen->h;
  return ok && shown;
}

}  // namespace fletch
