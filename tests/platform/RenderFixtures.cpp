/*
 * Builds scene text and pictures for the render tests and turns a drawn frame back into pixels
 * they can compare. A test calls useHeadless, loads a scene made with sceneWith and spriteObject,
 * then calls shoot, which steps the engine once and returns a Shot. Frames and made pictures both
 * pass through a short-lived PNG file named by tempPng. Shot counts rows from the bottom, while
 * SDL surfaces and pngBytes count them from the top.
 */
#include "tests/platform/RenderFixtures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/render/Renderer.h"

namespace fletch::test {

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Shot::at(int x, int yFromBottom) const {
  SDL_Surface* s = surface_.get();
  int y = s->h - 1 - yFromBottom;
  // The test comes after the flip, so in a picture 180 high yFromBottom = 180 gives y = -1 and is
  // caught. The colour returned then equals kBlack, so only the recorded failure tells it from a
  // real black pixel.
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
    ADD_FAILURE() << "pixel (" << x << ", " << yFromBottom << ") is off the picture";
    return {};
  }
  // IMG_Load picks the pixel format, so a pixel may take fewer than 4 bytes; starting from zero
  // keeps stray bits out of the rest.
  Uint32 v = 0;
  const Uint8* p =
      static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  SDL_memcpy(&v, p, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

bool Shot::anyBright(int x0, int y0, int x1, int y1, int level) const {
  // The box is clipped to the picture, so at() is not asked for a pixel outside it, and an empty
  // box gives false.
  for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) {
      Rgb c = at(x, y);
      if (c.r > level && c.g > level && c.b > level) return true;
    }
  return false;
}

std::pair<int, int> Shot::brightRows(int level) const {
  int lo = -1, hi = -1;
  for (int y = 0; y < height(); ++y)
    if (anyBright(0, y, width(), y + 1, level)) {
      if (lo < 0) lo = y;
      hi = y;
    }
  return {lo, hi};
}

void useHeadless(TestEngine& t, int w, int h) {
  auto r = Renderer::createHeadless({w, h});
  // ASSERT_TRUE needs a function returning void and leaves only this one, not the calling test.
  ASSERT_TRUE(r);
  t->setRenderer(std::move(r));
  t->setDrawing(true);
}

namespace {
std::filesystem::path tempPng() {
  static std::atomic<int> n{0};
  // The process id keeps test programs running side by side apart, and the counter keeps calls
  // within one apart.
  return std::filesystem::temp_directory_path() /
         ("fletch-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".png");
}
}  // namespace

Shot shoot(TestEngine& t) {
  // Must come before the step: it asks for the coming frame to be kept, which saveScreenshot then
  // writes.
  t->renderer()->keepNextFrame();
  t.step();
  auto path = tempPng();
  std::string error;
  EXPECT_TRUE(t->renderer()->saveScreenshot(path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  std::filesystem::remove(path);
  if (!loaded) {
    ADD_FAILURE() << "cannot read the screenshot back: " << IMG_GetError();
    // Shot reads its surface without a null check, so a failed load still hands it a 1 x 1
    // picture.
    loaded = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  return Shot(loaded);
}

std::string sceneWith(const std::string& objects, float camX, float camY, float orthographicSize,
                      const std::string& cameraExtra) {
  std::ostringstream s;
  s << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [)" << camX << ", "
    << camY << R"(, -10], "components": [{"type": "Camera", "orthographicSize": )"
    << orthographicSize << cameraExtra << "}]}";
  if (!objects.empty()) s << ", " << objects;
  s << "]}";
  return s.str();
}

std::string spriteObject(const std::string& name, float x, float y, float z,
                         const std::string& color, const std::string& spriteExtra,
                         const std::string& extra) {
  std::ostringstream s;
  s << R"({"name": ")" << name << R"(", "position": [)" << x << ", " << y << ", " << z << "]"
    << extra << R"(, "components": [{"type": "SpriteRenderer", "color": )" << color << spriteExtra
    << "}]}";
  return s.str();
}

std::string pngBytes(int w, int h, const std::function<Rgb(int x, int y)>& pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = pixel(x, y);
      Uint32 v = SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255);
      SDL_memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &v, 4);
    }
  auto path = tempPng();
  EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

}  // namespace fletch::test
