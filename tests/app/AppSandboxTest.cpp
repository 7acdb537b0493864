// The sandbox scene: the crate falls and comes to rest on the pedestal, and a press casts the
// camera's ray, marks the first hit and reports it; end to end, a replayed tap shows the marker
// in the headless screenshot at the tapped pixel.
#include <SDL2/SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

TEST(AppSandbox, CrateFallsAndRestsOnThePedestal) {
  TestEngine t;
  t.load("Sandbox");
  GameObject& crate = t.object("Crate");
  float startY = crate.transform().position().y;
  t.stepSeconds(3.0);
  glm::vec3 p = crate.transform().position();
  EXPECT_LT(p.y, startY - 2.0f);
  // Pedestal top at y = -1.5, its faces at x = 2 and 4; the crate is 1 unit square.
  EXPECT_NEAR(p.y, -1.0f, 0.05f);
  EXPECT_GT(p.x, 2.0f);
  EXPECT_LT(p.x, 4.0f);
  EXPECT_LT(glm::length(crate.getComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST(AppSandbox, PressMarksTheFirstHitAndReportsIt) {
  TestEngine t;
  t.load("Sandbox");
  t.stepSeconds(3.0);
  Camera* camera = Camera::main(t.scene());
  ASSERT_NE(camera, nullptr);
  GameObject& marker = t.object("Marker");
  EXPECT_FALSE(marker.activeSelf());

  struct Tap {
    glm::vec2 world;
    std::string line;  // empty: a miss
  };
  std::vector<Tap> taps = {
      {{3.0f, -2.5f}, "ray hit Pedestal at (3.00, -2.50)"},
      {{-6.0f, -4.2f}, "ray hit Ground at (-6.00, -4.20)"},
      {{0.0f, 1.0f}, ""},  // open sky: sprites have no colliders
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.line);
    glm::vec2 pixels = camera->worldToScreenPoint({tap.world, 0.0f});
    t->input().pressMouse(pixels);
    t.step();
    t->input().releaseMouse(pixels);
    t.step();
    std::string last = t.log().infoLines().back();
    std::string readout = t.object("Readout").getComponent<TextLabel>()->text();
    EXPECT_EQ(readout, last);
    if (tap.line.empty()) {
      EXPECT_NE(last.find("hit nothing"), std::string::npos) << last;
      EXPECT_FALSE(marker.activeSelf());
    } else {
      EXPECT_EQ(last, tap.line);
      ASSERT_TRUE(marker.activeSelf());
      glm::vec3 m = marker.transform().position();
      EXPECT_NEAR(m.x, tap.world.x, 1e-3f);
      EXPECT_NEAR(m.y, tap.world.y, 1e-3f);
      EXPECT_LT(m.z, -1.0f) << "in front of the face it hit";
    }
  }
}

TEST(AppSandbox, ReplayedTapShowsTheMarkerInTheScreenshot) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("fletch-sandbox-{}", ::getpid());
  std::filesystem::create_directories(dir);
  // A tap on the ground at a quarter of the width, 8 % up from the bottom.
  std::ofstream(dir / "tap.txt")
      << "{\"frame\": 30, \"touch\": [0.25, 0.08], \"phase\": \"began\"}\n"
         "{\"frame\": 31, \"touch\": [0.25, 0.08], \"phase\": \"ended\"}\n";
  AppOptions o;
  o.headless = true;
  o.fast = true;
  o.scene = "Sandbox";
  o.seconds = 1.0;
  o.dataDir = dir / "data";
  o.inputFile = dir / "tap.txt";
  o.screenshot = dir / "shot.png";
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  ASSERT_EQ(app.run(), 0) << errors.str();
  EXPECT_TRUE(app.engine()->log().contains("ray hit Ground at ("));

  SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  auto pixel = [&](int x, int yFromBottom) {
    int y = image->h - 1 - yFromBottom;
    const Uint8* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
    return glm::ivec3(p[0], p[1], p[2]);
  };
  // The marker is magenta (0.9, 0.1, 0.8); the ground around it is green.
  glm::ivec3 atTap = pixel(320, int(0.08 * 720));
  glm::ivec3 beside = pixel(320 + 60, int(0.08 * 720));
  SDL_FreeSurface(image);
  EXPECT_GT(atTap.r, 200);
  EXPECT_LT(atTap.g, 60);
  EXPECT_GT(atTap.b, 170);
  EXPECT_GT(beside.g, beside.r);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fletch::test
