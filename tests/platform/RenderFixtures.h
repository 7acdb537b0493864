// Helpers for the render tests: a headless renderer on a test engine, a screenshot read back
// as pixels, scene text with a main camera, and small pictures drawn by code.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/TestEngine.h"

namespace fletch::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255}, kYellow{255, 255, 0};

// A frame read back from a saved screenshot; points are pixels from the bottom-left corner.
class Shot {
 public:
  explicit Shot(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {}
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb at(int x, int yFromBottom) const;
  // Whether any pixel in the box [x0, x1) × [y0, y1) is brighter than `level` in every channel.
  bool anyBright(int x0, int y0, int x1, int y1, int level = 128) const;
  // The lowest and highest rows (from the bottom) holding a bright pixel, or {-1, -1}.
  std::pair<int, int> brightRows(int level = 128) const;

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

// Gives the engine a headless renderer of `w` × `h` pixels and switches drawing on.
void useHeadless(TestEngine& t, int w = 320, int h = 180);
// Runs one frame, saves it through the renderer and reads it back (a test failure if not).
Shot shoot(TestEngine& t);

// {"objects": [main camera at (camX, camY, -10), then `objects`]} as scene text.
std::string sceneWith(const std::string& objects, float camX = 0, float camY = 0,
                      float orthographicSize = 5, const std::string& cameraExtra = "");
// An object with a plain sprite: `extra` adds object keys (",\"layer\": \"UI\"").
std::string spriteObject(const std::string& name, float x, float y, float z,
                         const std::string& color, const std::string& spriteExtra = "",
                         const std::string& extra = "");

// PNG bytes of a picture drawn pixel by pixel.
std::string pngBytes(int w, int h, const std::function<Rgb(int x, int y)>& pixel);

}  // namespace fletch::test
