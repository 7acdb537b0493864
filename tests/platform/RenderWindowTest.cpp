// The windowed renderer, on SDL's dummy video driver (a window with no screen behind it), and
// its refusal when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/software/WindowSurface.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// Sets SDL_VIDEODRIVER for one test and puts the old value back.
class VideoDriver {
 public:
  explicit VideoDriver(const char* name) {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_ = old, had_ = true;
    setenv("SDL_VIDEODRIVER", name, 1);
  }
  ~VideoDriver() {
    if (had_) {
      setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(RenderWindow, NoDisplayGivesNullAndAReason) {
  VideoDriver none("no-such-driver");
  std::string error;
  auto r = Renderer::createWindow("Fletch", {320, 180}, &error);
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST(RenderWindow, DrawsIntoTheWindowAndKeepsTheFrameForScreenshots) {
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  auto r = Renderer::createWindow("Fletch", {320, 180}, &error);
  ASSERT_NE(r, nullptr) << error;
  EXPECT_TRUE(r->hasWindow());
  EXPECT_EQ(r->windowPoints(), glm::ivec2(320, 180));
  EXPECT_EQ(r->drawableSize(), glm::ivec2(320, 180));
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  t.loadJson("Window", sceneWith(spriteObject("S", 2, 1, 0, "[1,0,0,1]")));
  EXPECT_EQ(t->screenSize(), glm::ivec2(320, 180));
  Shot shot = shoot(t);
  EXPECT_EQ(shot.at(196, 108), kRed);
  EXPECT_EQ(shot.at(160, 90), kBlack);
}

// The colour the window shows at (x, y), pixels from the bottom-left corner as in a Shot.
Rgb shown(SDL_Window* window, int x, int yFromBottom) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  Uint32 p = 0;
  if (s && x < s->w && yFromBottom < s->h) {
    const int y = s->h - 1 - yFromBottom;
    SDL_LockSurface(s);
    p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_UnlockSurface(s);
  }
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(p, s ? s->format : nullptr, &r, &g, &b);
  return {r, g, b};
}

// A software window of 320 × 180 on the driver in use, given to `t` with drawing on; null with
// `error` set when there is none.
SdlRenderer* openWindow(TestEngine& t, std::string& error) {
  auto r = Renderer::createWindow("Fletch", {320, 180}, &error);
  auto* sdl = dynamic_cast<SdlRenderer*>(r.get());
  if (!sdl) return nullptr;
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  return sdl;
}

// Sets an SDL hint's environment variable for one test (or clears it) and puts it back.
class EnvValue {
 public:
  EnvValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvValue() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Whether a GL driver (Mesa's, or any) has been loaded into this process.
bool glDriverLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libEGL") != std::string::npos || line.find("libGL") != std::string::npos ||
        line.find("_dri.so") != std::string::npos)
      return true;
  }
  return false;
}

TEST(RenderWindow, SoftwareAskedForByNameShowsTheWindowsPixelsWithoutAGlTextureBehindThem) {
  // SDL's off-screen driver can back a window's surface with a GL texture (through EGL) unless
  // told not to before the surface is first asked for; SDL's software renderer asks for it as
  // it is made. Asked for by name, the software renderer must leave the window with no SDL
  // renderer at all, the texture's included.
  if (glDriverLoaded()) GTEST_SKIP() << "a GL driver is loaded already: run the test on its own";
  VideoDriver offscreen("offscreen");
  EnvValue driver("SDL_RENDER_DRIVER", "software");
  EnvValue framebuffer("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
  TestEngine t;
  std::string error;
  SdlRenderer* opened = openWindow(t, error);
  ASSERT_NE(opened, nullptr) << error;
  ASSERT_TRUE(opened->software());
  t.loadJson("Window", sceneWith(spriteObject("S", 2, 1, 0, "[1,0,0,1]")));
  EXPECT_EQ(shoot(t).at(196, 108), kRed);
  EXPECT_EQ(shown(opened->window(), 196, 108), kRed);
  EXPECT_FALSE(glDriverLoaded()) << "the window's surface went through a GL texture";
}

TEST(RenderWindow, ASoftwareWindowDrawsInTheWindowsOwnPixelsAndShowsOnlyWhatChanged) {
  // SDL's dummy driver has no GPU: the software renderer draws the frame, and the window has no
  // SDL renderer of its own (SDL does not let one be combined with its surface). The dummy
  // window's surface keeps its pixels, so the frame is drawn straight into them.
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  SdlRenderer* opened = openWindow(t, error);
  ASSERT_NE(opened, nullptr) << error;
  SdlRenderer& sdl = *opened;
  SDL_Window* window = sdl.window();
  ASSERT_TRUE(sdl.software());
  EXPECT_TRUE(sdl.drawsInWindow());
  t.loadJson("Window", sceneWith(spriteObject("S", 2, 1, 0, "[1,0,0,1]") + "," +
                                 spriteObject("Far", -4, -2, 0, "[0,0,1,1]")));
  EXPECT_EQ(SDL_GetRenderer(window), nullptr);
  EXPECT_EQ(shown(window, 196, 108), kRed);
  EXPECT_EQ(shown(window, 160, 90), kBlack);
  EXPECT_EQ(sdl.lastShownPixels(), 320 * 180) << "the first frame is shown whole";
  EXPECT_EQ(sdl.lastWindowPixels(), 0) << "and copied nowhere";
  // Every frame is kept: it can be saved without asking for it first.
  EXPECT_TRUE(sdl.frameKept());
  sdl.keepNextFrame();
  EXPECT_FALSE(sdl.wantsFrame());
  auto png = std::filesystem::temp_directory_path() / "fletch-software-window.png";
  EXPECT_TRUE(sdl.saveScreenshot(png, &error)) << error;
  std::filesystem::remove(png);

  // Paint the window's pixels over: a frame in which only the sprite changes draws and shows
  // only where it is, and the rest of the window is left as it was.
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  ASSERT_NE(screen, nullptr);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 255, 0));
  t.object("S").need<SpriteRenderer>().material().setColor({1, 1, 1, 1});
  t.step();
  ASSERT_TRUE(t->drewLastFrame());
  EXPECT_GT(sdl.lastShownPixels(), 0);
  EXPECT_LT(sdl.lastShownPixels(), 320 * 180 / 4);
  EXPECT_EQ(sdl.lastWindowPixels(), 0);
  EXPECT_EQ(shown(window, 196, 108), kWhite);
  EXPECT_EQ(shown(window, 10, 10), kGreen) << "not drawn again";
  // The frame is the window's pixels: what is saved is what the window shows.
  Shot shot = shoot(t);
  EXPECT_EQ(shot.at(196, 108), kWhite);
  EXPECT_EQ(shot.at(88, 54), kGreen);
}

TEST(RenderWindow, AFrameOfOursIsCopiedIntoTheWindowInPartsOnlyWhileTheWindowKeepsTheLastOne) {
  // Where the window's surface cannot be drawn in, the frame is a surface of ours, copied.
  VideoDriver dummy("dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  WindowHandle window(SDL_CreateWindow("Fletch", 0, 0, 64, 32, 0));
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    WindowSurface surface(*window);
    SurfaceHandle frame(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(surface.holds(*frame));
    const auto paint = [&](Uint8 r, Uint8 g, Uint8 b) {
      SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, r, g, b));
    };
    paint(255, 0, 0);
    const std::vector<SDL_Rect> part{{8, 4, 10, 6}};
    // The first present copies all of it, whatever is asked: the window held nothing of ours.
    ASSERT_TRUE(surface.present(*frame, part, false)) << surface.failure();
    EXPECT_EQ(surface.lastCopied(), 64 * 32);
    EXPECT_EQ(shown(window.get(), 40, 20), kRed);
    paint(0, 0, 255);
    ASSERT_TRUE(surface.present(*frame, part, false)) << surface.failure();
    EXPECT_EQ(surface.lastCopied(), 10 * 6);
    EXPECT_EQ(surface.lastShown(), 10 * 6);
    EXPECT_EQ(shown(window.get(), 10, 32 - 1 - 5), kBlue);
    EXPECT_EQ(shown(window.get(), 40, 20), kRed) << "outside the part";
    ASSERT_TRUE(surface.present(*frame, part, true)) << surface.failure();
    EXPECT_EQ(surface.lastCopied(), 64 * 32);
    EXPECT_EQ(shown(window.get(), 40, 20), kBlue);
    // A window made anew under it: whole again.
    SDL_SetWindowSize(window.get(), 48, 32);
    EXPECT_EQ(surface.size().x, 48);
    paint(0, 255, 0);
    ASSERT_TRUE(surface.present(*frame, part, false)) << surface.failure();
    EXPECT_EQ(surface.lastCopied(), 48 * 32);
    EXPECT_EQ(shown(window.get(), 40, 20), kGreen);
  }
  window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(RenderWindow, OnlyDriversWhoseWindowSurfaceKeepsItsPixelsAreCopiedInParts) {
  const struct {
    const char* driver;
    bool keeps;
  } cases[] = {{"x11", true},      {"windows", true},   {"cocoa", true},    {"emscripten", true},
               {"dummy", true},    {"offscreen", true}, {"wayland", false}, {"KMSDRM", false},
               {"android", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(WindowSurface::keepsPixels(c.driver), c.keeps) << c.driver;
}

TEST(RenderWindow, AResizedWindowIsFilledAtItsNewSize) {
  // A window made smaller (or a phone turned, or split for multi-window) draws its whole new
  // area, with the HUD held to the new corners.
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  SdlRenderer* sdl = openWindow(t, error);
  ASSERT_NE(sdl, nullptr) << error;
  SDL_Window* window = sdl->window();
  t.loadJson("Window", sceneWith(R"({"name": "Corner", "position": [0, 0, 0], "components": [
                 {"type": "ScreenAnchor", "anchor": "top-right", "offset": [-0.25, -0.25]},
                 {"type": "SpriteRenderer", "color": [1, 0, 0, 1], "size": [0.5, 0.5]}]})",
                                 0, 0, 5, R"(, "background": [0, 0, 1, 1])"));
  shoot(t);
  SDL_SetWindowSize(window, 240, 200);
  Shot shot = shoot(t);
  // A new window surface holds nothing of the last frame: it is drawn and shown whole, in the
  // new surface's own pixels.
  EXPECT_EQ(sdl->lastShownPixels(), 240 * 200);
  EXPECT_TRUE(sdl->drawsInWindow());
  EXPECT_EQ(shown(window, 236, 196), kRed);
  ASSERT_EQ(shot.width(), 240);
  ASSERT_EQ(shot.height(), 200);
  EXPECT_EQ(t->screenSize(), glm::ivec2(240, 200));
  // Background to the far corners, the anchored square in the new top-right corner.
  EXPECT_EQ(shot.at(1, 1), kBlue);
  EXPECT_EQ(shot.at(238, 1), kBlue);
  EXPECT_EQ(shot.at(236, 196), kRed);
  EXPECT_EQ(shot.at(200, 196), kBlue);
}

TEST(RenderWindow, AFrameWhoseWindowSurfaceWasMadeAnewIsNeitherSavedNorDrawnUntilItIsMadeAgain) {
  // Resizing makes SDL free the window's surface the frame was drawn in once it is asked for the
  // new one (the engine asks at the start of a frame): a screenshot then says so, instead of
  // reading freed pixels, and the next frame is drawn whole at the new size.
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  SdlRenderer* opened = openWindow(t, error);
  ASSERT_NE(opened, nullptr) << error;
  SdlRenderer& sdl = *opened;
  SDL_Window* window = sdl.window();
  t.loadJson("Window", sceneWith(spriteObject("S", 2, 1, 0, "[1,0,0,1]")));
  shoot(t);
  ASSERT_TRUE(sdl.drawsInWindow());
  SDL_SetWindowSize(window, 200, 120);
  EXPECT_EQ(sdl.drawableSize(), glm::ivec2(200, 120));
  auto png = std::filesystem::temp_directory_path() / "fletch-window-made-anew.png";
  std::filesystem::remove(png);
  EXPECT_FALSE(sdl.saveScreenshot(png, &error));
  EXPECT_NE(error.find("made anew"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(png));
  Shot shot = shoot(t);
  EXPECT_EQ(shot.width(), 200);
  EXPECT_EQ(sdl.lastShownPixels(), 200 * 120);
  EXPECT_EQ(shown(window, 10, 10), kBlack);
}

}  // namespace
}  // namespace fletch::test
