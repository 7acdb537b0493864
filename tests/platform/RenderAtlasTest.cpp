// Pictures packed into atlas pages: the frame looks as it does with a texture per picture,
// repeating pictures included, runs of different pictures become one draw, and a picture too
// large for a page keeps a texture of its own.
#include <gtest/gtest.h>

#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// A scene of several pictures: plain, tinted, scrolled, tiled, mirrored, turned, and a plain
// colour between them.
void loadMixedScene(TestEngine& t) {
  t.addFile("textures/halves.png",
            pngBytes(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; }));
  t.addFile("textures/rows.png",
            pngBytes(8, 8, [](int, int y) { return y < 4 ? kGreen : kWhite; }));
  t.addFile("textures/big.png",
            pngBytes(1100, 4, [](int x, int) { return x < 550 ? kYellow : kBlue; }));
  std::string pic = R"(, "texture": "textures/halves.png", "size": [4, 2])";
  t.loadJson(
      "Mixed",
      sceneWith(spriteObject("Plain", -6, 3, 0, "[1,1,1,1]", pic) + "," +
                spriteObject("Tinted", -1, 3, 0, "[0.5,1,1,1]", pic) + "," +
                spriteObject("Rows", 4, 3, 0, "[1,1,1,1]",
                             R"(, "texture": "textures/rows.png", "size": [2, 2])") +
                "," + spriteObject("Colour", 7, 3, 0, "[0.2,0.4,0.6,1]") + "," +
                spriteObject("Tiled", -5, 0, 0, "[1,1,1,1]",
                             R"(, "texture": "textures/halves.png", "size": [6, 2],)"
                             R"( "tiling": [3, 1])") +
                "," +
                spriteObject("Mirrored", 2, 0, 0, "[1,1,1,1]",
                             R"(, "texture": "textures/halves.png", "size": [4, 2],)"
                             R"( "tiling": [-1, 1])") +
                "," +
                spriteObject("Turned", -4, -3, 0, "[1,1,1,1]", pic, R"(, "rotation": [0, 0, 30])") +
                "," +
                spriteObject("Big", 4, -3, 0, "[1,1,1,1]",
                             R"(, "texture": "textures/big.png", "size": [6, 1])")));
  Material& m = t.object("Plain").need<SpriteRenderer>().material();
  m.setTextureOffset("_MainTex", {0.25f, 0});
}

struct Frame {
  std::vector<Rgb> pixels;
  int quads = 0, batches = 0;
};

Frame draw(bool atlas) {
  TestEngine t;
  auto r = SdlRenderer::openHeadless({320, 180}, atlas);
  EXPECT_TRUE(r);
  SdlRenderer* sdl = r.get();
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  EXPECT_EQ(sdl->usesAtlas(), atlas);
  loadMixedScene(t);
  Shot shot = shoot(t);
  Frame f;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) f.pixels.push_back(shot.at(x, y));
  f.quads = sdl->lastFrameQuads();
  f.batches = sdl->lastFrameBatches();
  return f;
}

TEST(RenderAtlas, PackedPicturesDrawTheSameFrameInFewerRuns) {
  Frame apart = draw(false), packed = draw(true);
  ASSERT_EQ(apart.pixels.size(), packed.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < apart.pixels.size(); ++i)
    if (!(apart.pixels[i] == packed.pixels[i])) ++differ;
  EXPECT_EQ(differ, 0) << "pixels that changed when the pictures were packed";
  EXPECT_EQ(packed.quads, apart.quads) << "every repeating piece still drawn";
  // Apart: a run per change of picture. Packed: every small
  // picture and the plain colour on one page; only the large picture has its own texture.
  EXPECT_EQ(apart.batches, 5);
  EXPECT_EQ(packed.batches, 2);
}

}  // namespace
}  // namespace fletch::test
