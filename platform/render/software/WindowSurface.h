// Shows the software renderer's frame, a surface of ours, in a window that has no SDL renderer:
// the changed rectangles are copied into the window's surface and presented with
// SDL_UpdateWindowSurfaceRects. Only where the window's surface is known to keep what the last
// present showed (the very same surface, of a video driver whose window surface is one buffer
// of its own) is a frame copied in parts; anywhere else every frame is copied whole.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace fletch {

class WindowSurface {
 public:
  explicit WindowSurface(SDL_Window& window);

  // The window's surface size in pixels, which the frame must have; {0, 0} when SDL gives it no
  // surface (failure() says why).
  SDL_Point size();
  // Shows `frame`: only `changed` of it (within the frame) when not `whole` and the window's
  // surface still holds the last frame shown, else all of it. False when SDL refused.
  bool present(SDL_Surface& frame, const std::vector<SDL_Rect>& changed, bool whole);
  // Pixels copied into the window in the last present.
  int64_t lastCopied() const { return lastCopied_; }
  const std::string& failure() const { return failure_; }

  // Whether the window surfaces of SDL's video driver `name` keep their pixels from one present
  // to the next: those that are one buffer of SDL's own (X11's image, a Windows DIB, a canvas's
  // pixels, the dummy drivers' memory).
  static bool keepsPixels(const std::string& driver);

 private:
  // Copies `r` of `from` into `to`, as they are.
  static bool copy(SDL_Surface& from, SDL_Surface& to, const SDL_Rect& r);

  SDL_Window& window_;
  bool keeps_ = false;
  // What the last present showed: the surface, its memory and size (a resize or a new buffer
  // changes them).
  SDL_Surface* shown_ = nullptr;
  void* shownPixels_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  std::vector<SDL_Rect> rects_;
  int64_t lastCopied_ = 0;
  std::string failure_;
};

}  // namespace fletch
