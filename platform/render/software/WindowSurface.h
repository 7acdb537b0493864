// Shows the software renderer's frame in a window that has no SDL renderer, presenting the
// changed rectangles with SDL_UpdateWindowSurfaceRects. Where the window's surface is one buffer
// of its video driver's own that keeps its pixels from one present to the next, in the frame's
// 32-bit layout, the frame is drawn straight into it (frameOver): showing it copies nothing.
// Anywhere else the frame is a surface of ours, copied into the window's surface: in parts only
// where that surface is known to keep what the last present showed (the very same surface, of
// such a driver), else whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class WindowSurface {
 public:
  explicit WindowSurface(SDL_Window& window);

  // The window's surface size in pixels, which the frame must have; {0, 0} when SDL gives it no
  // surface (failure() says why).
  SDL_Point size();
  // A frame of `format` (32-bit XRGB or ARGB) over the window's own pixels, to be drawn into
  // straight; null where the window's surface cannot be used so (its driver may not keep its
  // pixels, another layout, a surface to lock). It stays valid while holds() says so.
  SurfaceHandle frameOver(Uint32 format);
  // Whether `frame` is the last one frameOver made and the window's surface under it is still
  // the one SDL gave when it was made: once SDL makes that surface anew (a resize, seen by the
  // next size() or present()) its pixels are gone and the frame must be neither drawn nor read.
  bool holds(const SDL_Surface& frame) const;
  // Shows `frame`: only `changed` of it (within the frame) when not `whole` and the window's
  // surface still holds the last frame shown, else all of it. False when SDL refused.
  bool present(SDL_Surface& frame, const std::vector<SDL_Rect>& changed, bool whole);
  // Pixels copied into the window in the last present (none for a frame over its pixels).
  int64_t lastCopied() const { return lastCopied_; }
  // Pixels the last present showed: the area of the rectangles given to SDL.
  int64_t lastShown() const { return lastShown_; }
  const std::string& failure() const { return failure_; }

  // Whether the window surfaces of SDL's video driver `name` keep their pixels from one present
  // to the next: those that are one buffer of SDL's own (X11's image, a Windows DIB, a canvas's
  // pixels, the dummy drivers' memory).
  static bool keepsPixels(const std::string& driver);

 private:
  // Copies `r` of `from` into `to`, as they are.
  static bool copy(SDL_Surface& from, SDL_Surface& to, const SDL_Rect& r);
  // The window's surface from SDL; one made anew lets go of the frame over the old one.
  SDL_Surface* screen();

  SDL_Window& window_;
  bool keeps_ = false;
  // What the last present showed: the surface, its memory and size (a resize or a new buffer
  // changes them).
  SDL_Surface* shown_ = nullptr;
  void* shownPixels_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  // The window's surface that the frame of frameOver lies over, and that frame's pixels.
  const SDL_Surface* under_ = nullptr;
  const void* underPixels_ = nullptr;
  int underW_ = 0, underH_ = 0, underPitch_ = 0;
  const void* framePixels_ = nullptr;
  std::vector<SDL_Rect> rects_;
  int64_t lastCopied_ = 0, lastShown_ = 0;
  std::string failure_;
};

}  // namespace fletch
