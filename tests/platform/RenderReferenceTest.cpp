// The game's own screens drawn headless at 1280 × 720, with a fixed seed and fixed frames,
// against reference pictures kept in tests/reference/. A change to how frames are drawn must
// leave them as they were; a change to a scene refreshes its picture on purpose:
//   FLETCH_WRITE_REFERENCES=1 build/debug/fletch_tests --gtest_filter='RenderReference*'
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/match/ChosenDuel.h"
#include "platform/render/Renderer.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/DuelFixture.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

const std::filesystem::path kReferences = "tests/reference";

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr loadPng(const std::filesystem::path& path) {
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(raw);
  return SurfacePtr(argb, SDL_FreeSurface);
}

Uint32 pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// How far a frame may stray from its reference. A pixel matches when its channels are within
// `level` of the reference pixel there or of one at most `reach` pixels away; at most
// `pixels` pixels may fail to. Why not exact: software copies are cut to the screen before
// SDL sees them, and SDL cannot start a stretch between two texels, so a stretched picture
// larger than half the screen that sticks out of it (the sky, the duel's wide mountains)
// samples its texels up to a pixel apart from SDL's whole stretch (at most 3 levels in the
// smooth sky); and mirrored and turned pictures are now copies of kept pictures placed on
// whole pixels, where SDL's triangles followed their corners to a fraction of a pixel and
// sampled a texel row or column apart (the demo archer's bow arm, the edge of a turned tile).
// The drifting clouds were SDL's triangles and are now copies out of their kept stretch, on
// whole pixels: SDL's triangles sampled their rows up to two pixels lower. What fails even so
// is under 0.03 % of the frame.
struct Tolerance {
  int level = 0;
  int reach = 0;
  int pixels = 0;
};

int channelGap(Uint32 a, Uint32 b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return d;
}

struct Screen {
  const char* name;
  std::function<void(TestEngine&)> play;
  Tolerance tolerance;
};

// The frame `play` leaves, saved as it would be by --screenshot.
std::filesystem::path drawFrame(const Screen& screen) {
  TestEngine t(7);
  useHeadless(t, 1280, 720);
  screen.play(t);
  t->renderer()->keepNextFrame();
  t.step();
  // The process id keeps test runs of other checkouts on the machine off this file.
  auto out =
      std::filesystem::temp_directory_path() /
      (std::string("fletch-reference-") + screen.name + "-" + std::to_string(getpid()) + ".png");
  std::string error;
  EXPECT_TRUE(t->renderer()->saveScreenshot(out, &error)) << error;
  EXPECT_EQ(errorLines(t), 0);
  return out;
}

const Screen kScreens[] = {
    // The menu with the demo archer mid-throw and the clouds drifting (in full view, hence two
    // pixels' reach).
    // Its DAILY button tells of a fixed day's rival.
    {"menu",
     [](TestEngine& t) {
       ChosenDuel::setToday(CalendarDate::parse("2027-01-04"));
       t.load("Menu"), t.step(200);
       ChosenDuel::setToday(std::nullopt);
     },
     {3, 2, 300}},
    // The duel's opening pan: the camera moving over the whole field.
    {"duel", [](TestEngine& t) { loadWithMode(t, "Game", 1), t.step(90); }, {3, 1, 300}},
    // An arrow in flight with the camera following it.
    {"flight",
     [](TestEngine& t) {
       startDuel(t);
       throwWeapon(t, "arrow", 0, {-8.5f, -2.5f, 0}, {14, 11, 0});
       t.step(45);
     },
     {3, 1, 300}},
    {"hunt", [](TestEngine& t) { loadWithMode(t, "BirdHunt", 2), t.step(240); }, {3, 1, 300}},
};

TEST(RenderReference, GameScreensLookAsTheirReferencePictures) {
  const bool write = std::getenv("FLETCH_WRITE_REFERENCES") != nullptr;
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    std::filesystem::path drawn = drawFrame(screen);
    std::filesystem::path reference = kReferences / (std::string(screen.name) + ".png");
    if (write) {
      std::filesystem::create_directories(kReferences);
      std::filesystem::copy_file(drawn, reference,
                                 std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(drawn);
      continue;
    }
    SurfacePtr want = loadPng(reference), got = loadPng(drawn);
    ASSERT_TRUE(want) << "no reference picture " << reference;
    ASSERT_TRUE(got) << "cannot read the frame back from " << drawn;
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    const Tolerance& tol = screen.tolerance;
    int differ = 0, worst = 0;
    for (int y = 0; y < want->h; ++y)
      for (int x = 0; x < want->w; ++x) {
        Uint32 b = pixel(got.get(), x, y);
        int d = channelGap(pixel(want.get(), x, y), b);
        worst = std::max(worst, d);
        for (int dy = -tol.reach; dy <= tol.reach && d > tol.level; ++dy)
          for (int dx = -tol.reach; dx <= tol.reach && d > tol.level; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < want->w && ny < want->h)
              d = std::min(d, channelGap(pixel(want.get(), nx, ny), b));
          }
        differ += d > tol.level;
      }
    EXPECT_LE(differ, screen.tolerance.pixels)
        << differ << " pixels differ from " << reference << " (by up to " << worst
        << "); the frame is at " << drawn;
    if (differ <= screen.tolerance.pixels) std::filesystem::remove(drawn);
  }
}

}  // namespace
}  // namespace fletch::test
