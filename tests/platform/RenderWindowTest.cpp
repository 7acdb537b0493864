// The windowed renderer, on SDL's dummy video driver (a window with no screen behind it), and
// its refusal when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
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

TEST(RenderWindow, FramesGoStraightToTheWindowAndOnlyAKeptOneCanBeSaved) {
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  auto r = Renderer::createWindow("Fletch", {320, 180}, &error);
  ASSERT_NE(r, nullptr) << error;
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  t.loadJson("Window", sceneWith(spriteObject("S", 2, 1, 0, "[1,0,0,1]")));
  Renderer& window = *t->renderer();
  EXPECT_TRUE(t->drewLastFrame());
  EXPECT_FALSE(window.frameKept());
  auto png = std::filesystem::temp_directory_path() / "fletch-window-not-kept.png";
  EXPECT_FALSE(window.saveScreenshot(png, &error));
  EXPECT_NE(error.find("keepNextFrame"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(png));
  // Nothing changed, yet the frame asked for is drawn (off screen, then shown) and saved.
  t.step();
  EXPECT_FALSE(t->drewLastFrame());
  window.keepNextFrame();
  EXPECT_TRUE(window.wantsFrame());
  Shot shot = shoot(t);
  EXPECT_TRUE(t->drewLastFrame());
  EXPECT_FALSE(window.wantsFrame());
  EXPECT_EQ(shot.at(196, 108), kRed);
  // The next frame goes straight to the window again.
  t->redrawNextFrame();
  t.step();
  EXPECT_FALSE(window.frameKept());
}

TEST(RenderWindow, AResizedWindowIsFilledAtItsNewSize) {
  // A window made smaller (or a phone turned, or split for multi-window) draws its whole new
  // area, with the HUD held to the new corners.
  VideoDriver dummy("dummy");
  TestEngine t;
  std::string error;
  auto r = Renderer::createWindow("Fletch", {320, 180}, &error);
  ASSERT_NE(r, nullptr) << error;
  SDL_Window* window = dynamic_cast<SdlRenderer&>(*r).window();
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  t.loadJson("Window", sceneWith(R"({"name": "Corner", "position": [0, 0, 0], "components": [
                 {"type": "ScreenAnchor", "anchor": "top-right", "offset": [-0.25, -0.25]},
                 {"type": "SpriteRenderer", "color": [1, 0, 0, 1], "size": [0.5, 0.5]}]})",
                                 0, 0, 5, R"(, "background": [0, 0, 1, 1])"));
  shoot(t);
  SDL_SetWindowSize(window, 240, 200);
  Shot shot = shoot(t);
  ASSERT_EQ(shot.width(), 240);
  ASSERT_EQ(shot.height(), 200);
  EXPECT_EQ(t->screenSize(), glm::ivec2(240, 200));
  // Background to the far corners, the anchored square in the new top-right corner.
  EXPECT_EQ(shot.at(1, 1), kBlue);
  EXPECT_EQ(shot.at(238, 1), kBlue);
  EXPECT_EQ(shot.at(236, 196), kRed);
  EXPECT_EQ(shot.at(200, 196), kBlue);
}

}  // namespace
}  // namespace fletch::test
