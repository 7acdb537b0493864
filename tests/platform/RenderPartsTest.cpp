// The software renderer draws again only where a frame changed, and cuts its copies to the
// screen: a frame drawn in parts must equal the same frame drawn whole, and a stretched picture
// sticking out of the screen must not make SDL allocate a temporary surface every frame.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// A striped picture: every texel row and column tells where it came from.
std::string stripes() {
  return pngBytes(37, 23, [](int x, int y) { return Rgb{(x * 53) % 256, (y * 97) % 256, 128}; });
}

// A wide stretched backdrop that sticks out of the screen, a stretched picture inside it, a
// turned one, a mirrored one and a plain square, which the test moves.
std::string scene() {
  return sceneWith(spriteObject("Back", 1.3f, 0.4f, 5, "[1,1,1,1]",
                                R"(, "texture": "textures/stripes.png", "size": [23, 13])") +
                   "," +
                   spriteObject("Inside", -3, 1, 3, "[1,1,1,0.7]",
                                R"(, "texture": "textures/stripes.png", "size": [2.7, 1.9])") +
                   "," +
                   spriteObject("Turned", 4, -2, 2, "[1,1,1,1]",
                                R"(, "texture": "textures/stripes.png", "size": [2.3, 1.4])",
                                R"(, "rotation": [0, 0, 23])") +
                   "," +
                   spriteObject("Mirrored", -6, -2.5f, 2, "[1,1,1,0.8]",
                                R"(, "texture": "textures/stripes.png", "size": [1.7, 2.1])",
                                R"(, "scale": [-1, 1, 1])") +
                   "," + spriteObject("Mover", 0, 0, 1, "[0.9,0.2,0.1,1]"));
}

std::vector<Rgb> pixels(const Shot& s) {
  std::vector<Rgb> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(s.at(x, y));
  return out;
}

TEST(RenderParts, AFrameDrawnInPartsEqualsTheSameFrameDrawnWhole) {
  // Over the stretched pictures, the turned one, the mirrored one, and half off the screen.
  const glm::vec3 places[] = {{2, 1, 1},         {-3.2f, 1.1f, 1}, {4.3f, -1.8f, 1},
                              {-5.8f, -2.2f, 1}, {6.5f, -4.4f, 1}, {9.4f, 0, 1}};
  TestEngine t;
  t.addFile("textures/stripes.png", stripes());
  useHeadless(t);
  t.loadJson("Parts", scene());
  shoot(t);
  auto* sdl = static_cast<SdlRenderer*>(t->renderer());
  for (glm::vec3 p : places) {
    SCOPED_TRACE(p.x);
    t.object("Mover").transform().setPosition(p);
    std::vector<Rgb> parts = pixels(shoot(t));
    // Only the square's old and new places were drawn again.
    EXPECT_LT(sdl->lastFramePixels(), 320 * 180 / 4);

    TestEngine whole;
    whole.addFile("textures/stripes.png", stripes());
    useHeadless(whole);
    whole.loadJson("Parts", scene());
    whole.object("Mover").transform().setPosition(p);
    // Its second frame: what is kept drawn from frame to frame is kept by now.
    whole.step();
    static_cast<SdlRenderer*>(whole->renderer())->drawWholeNextFrame();
    std::vector<Rgb> fresh = pixels(shoot(whole));
    ASSERT_EQ(parts.size(), fresh.size());
    int differ = 0;
    for (size_t i = 0; i < parts.size(); ++i) differ += !(parts[i] == fresh[i]);
    EXPECT_EQ(differ, 0) << "pixels left over from the frames before";
  }
}

// A picture scrolled smoothly across a strip, as the drifting clouds are, is copied out of its
// kept stretch on whole pixels: a drift too small to move it a pixel draws nothing again, and
// a larger one draws what moved, the same as a fresh frame.
TEST(RenderParts, AScrolledPictureIsDrawnAgainOnlyWhenItMovesAWholePixel) {
  const std::string strip = sceneWith(spriteObject(
      "Strip", 0.3f, 1, 3, "[1,1,1,0.9]",
      R"(, "texture": "textures/stripes.png", "size": [12, 3], "tiling": [3, 1])"));
  auto scroll = [](TestEngine& t, float offset) {
    t.object("Strip").need<SpriteRenderer>().material().setTextureOffset("_MainTex", {offset, 0});
  };
  TestEngine t;
  t.addFile("textures/stripes.png", stripes());
  useHeadless(t);
  t.loadJson("Scroll", strip);
  scroll(t, 0.013f);
  shoot(t);
  shoot(t);
  auto* sdl = static_cast<SdlRenderer*>(t->renderer());
  scroll(t, 0.01301f);
  shoot(t);
  EXPECT_EQ(sdl->lastFramePixels(), 0);
  scroll(t, 0.21f);
  std::vector<Rgb> parts = pixels(shoot(t));
  EXPECT_GT(sdl->lastFramePixels(), 0);

  TestEngine whole;
  whole.addFile("textures/stripes.png", stripes());
  useHeadless(whole);
  whole.loadJson("Scroll", strip);
  scroll(whole, 0.21f);
  whole.step();
  static_cast<SdlRenderer*>(whole->renderer())->drawWholeNextFrame();
  EXPECT_EQ(parts, pixels(shoot(whole)));
}

// SDL's allocations of a screen-sized surface or more, counted through its memory functions.
std::atomic<int> largeAllocations{0};
SDL_malloc_func realMalloc;
SDL_calloc_func realCalloc;
SDL_realloc_func realRealloc;
SDL_free_func realFree;
constexpr size_t kLarge = 64 * 1024;
void* countingMalloc(size_t n) {
  if (n >= kLarge) ++largeAllocations;
  return realMalloc(n);
}
void* countingCalloc(size_t n, size_t size) {
  if (n * size >= kLarge) ++largeAllocations;
  return realCalloc(n, size);
}
void* countingRealloc(void* p, size_t n) {
  if (n >= kLarge) ++largeAllocations;
  return realRealloc(p, n);
}

TEST(RenderParts, AStretchedPictureStickingOutOfTheScreenMakesNoTemporarySurface) {
  TestEngine t;
  t.addFile("textures/stripes.png", stripes());
  useHeadless(t);
  t.loadJson("Parts", scene());
  t.step(3);
  SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
  SDL_SetMemoryFunctions(countingMalloc, countingCalloc, countingRealloc, realFree);
  largeAllocations = 0;
  // The backdrop moves a few pixels each frame, so every frame draws all of it again (and it
  // is never still long enough to be kept pre-stretched).
  for (int i = 0; i < 10; ++i) {
    t.object("Back").transform().setPosition({1.3f + 0.2f * float(i), 0.4f, 5});
    t.step();
  }
  SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
  EXPECT_EQ(largeAllocations.load(), 0);
}

}  // namespace
}  // namespace fletch::test
