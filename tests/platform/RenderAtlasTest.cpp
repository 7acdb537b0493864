// Pictures and text packed into atlas pages: the frame looks as it does with a texture per
// picture and label, repeating pictures included, runs of different pictures and labels
// become one draw, a picture too large for a page keeps a texture of its own, and room that
// text gives back is used again.
#include <gtest/gtest.h>

#include "platform/core/VisibleChanges.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextureAtlas.h"
#include "platform/sdl/SdlHandles.h"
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

// Pictures and labels in turn (by their order), a tinted label, a turned one, a label of two
// lines.
void loadLabelledScene(TestEngine& t) {
  t.addFile("textures/halves.png",
            pngBytes(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; }));
  auto label = [](const std::string& name, float x, float y, int order, const std::string& fields,
                  const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + ", 0]" + extra +
           R"(, "components": [{"type": "TextLabel", "order": )" + std::to_string(order) + fields +
           "}]}";
  };
  std::string pic = R"(, "texture": "textures/halves.png", "size": [4, 2], "order": )";
  t.loadJson(
      "Labelled",
      sceneWith(spriteObject("Back", -5, 2, 0, "[1,1,1,1]", pic + "0") + "," +
                label("Score", -5, 2, 1, R"(, "text": "1200")") + "," +
                spriteObject("Panel", 3, 2, 0, "[1,1,1,1]", pic + "2") + "," +
                label("Tinted", 3, 2, 3, R"(, "text": "EASY", "color": [1, 0.5, 0, 1])") + "," +
                spriteObject("Colour", -5, -2, 0, "[0.2,0.4,0.6,1]", R"(, "order": 4)") + "," +
                label("Lines", -5, -2, 5, R"(, "text": "two\nlines", "fontSize": 0.8)") + "," +
                label("Turned", 4, -2, 6, R"(, "text": "Wind 2")", R"(, "rotation": [0, 0, 20])")));
}

// Gives the engine a headless 320 × 180 renderer, with or without an atlas of pages of
// `pageSide` texels; null if it cannot be made (a test failure).
SdlRenderer* useRenderer(TestEngine& t, bool atlas, int pageSide = 2048) {
  auto r = SdlRenderer::openHeadless({320, 180}, atlas, pageSide);
  EXPECT_TRUE(r);
  if (!r) return nullptr;
  SdlRenderer* sdl = r.get();
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  EXPECT_EQ(sdl->usesAtlas(), atlas);
  return sdl;
}

Frame draw(bool atlas, void (*load)(TestEngine&) = loadMixedScene) {
  TestEngine t;
  SdlRenderer* sdl = useRenderer(t, atlas);
  if (!sdl) return {};
  load(t);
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

TEST(RenderAtlas, LabelsOnThePagesDrawTheSameFrameInOneRunWithThePictures) {
  Frame apart = draw(false, loadLabelledScene), packed = draw(true, loadLabelledScene);
  ASSERT_EQ(apart.pixels.size(), packed.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < apart.pixels.size(); ++i)
    if (!(apart.pixels[i] == packed.pixels[i])) ++differ;
  EXPECT_EQ(differ, 0) << "pixels that changed when the labels were packed";
  EXPECT_EQ(packed.quads, apart.quads);
  // Apart: each of the seven drawings is a run of its own (the picture, a label, the picture
  // again, a label, the plain colour, two labels).
  EXPECT_EQ(apart.batches, 7);
  EXPECT_EQ(packed.batches, 1);
}

// A clock or a counter: a new text every frame, each at its own width, must not fill the pages.
TEST(RenderAtlas, ALabelWhoseTextChangesEveryFrameKeepsToItsRoom) {
  TestEngine t;
  SdlRenderer* sdl = useRenderer(t, true);
  ASSERT_TRUE(sdl);
  // A line of 180 pixels: a few dozen such texts would fill a page.
  t.loadJson("Clock", sceneWith(R"({"name": "L", "components": [{"type": "TextLabel", )"
                                R"("text": "0", "fontSize": 1}]})",
                                0, 0, 0.5f));
  TextLabel& label = t.object("L").need<TextLabel>();
  for (int i = 1; i <= 150; ++i) {
    label.setText(std::to_string(i * 7919 % 100000));
    t.step();
  }
  EXPECT_EQ(label.renderCount(), 151);
  EXPECT_EQ(sdl->atlasPages(), 1);
  Shot shot = shoot(t);
  EXPECT_TRUE(shot.anyBright(0, 0, 320, 180)) << "the last text is drawn";
  for (const auto& l : t.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// A text that grows on a full page: its old room is only free once its frame is drawn, so
// for one frame it has a texture of its own; then the page's glyphs are packed again and it
// is back on the page, beside the pictures.
TEST(RenderAtlas, AGrowingTextOnAFullPageIsPackedBackOntoIt) {
  TestEngine t;
  // Pages of 256: four pictures fill two rows (124 × 104 with their borders), the labels the
  // row left (36 pixels a line, a digit about 20 pixels).
  SdlRenderer* sdl = useRenderer(t, true, 256);
  ASSERT_TRUE(sdl);
  std::string objects;
  for (int i = 0; i < 4; ++i) {
    std::string path = "textures/p" + std::to_string(i) + ".png";
    t.addFile(path, pngBytes(120, 100, [i](int x, int) { return x < 10 * i ? kRed : kBlue; }));
    objects += spriteObject("P" + std::to_string(i), -3.0f + 2 * i, 1.5f, 0, "[1,1,1,1]",
                            R"(, "texture": ")" + path + R"(", "size": [1, 1])") +
               ",";
  }
  auto label = [](const std::string& name, float x, const std::string& text) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, -1, 0], "components": [{"type": "TextLabel", "order": 1, "text": ")" + text +
           R"("}]})";
  };
  t.loadJson("Full", sceneWith(objects + label("A", -2.5f, "00") + "," + label("B", 1.5f, "00000"),
                               0, 0, 2.5f));
  ASSERT_EQ(t->lastLoadError(), "");
  t.step();
  ASSERT_EQ(sdl->lastFrameBatches(), 1) << "pictures and labels on one page";
  // Six digits do not fit beside the five, nor in the two digits' room.
  t.object("A").need<TextLabel>().setText("000000");
  t.step();
  EXPECT_EQ(sdl->lastFrameBatches(), 3) << "the grown text apart (between the page's runs)";
  VisibleChanges::mark();  // the next frame is drawn, though nothing moved
  t.step();
  EXPECT_EQ(sdl->lastFrameBatches(), 1) << "packed again onto the page";
  EXPECT_EQ(sdl->atlasPages(), 1);
  for (const auto& l : t.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// A page's room given back block by block: freed neighbours join, a freed row at the top of
// the page takes blocks of any height again, and room given back twice counts once.
TEST(RenderAtlas, RoomGivenBackIsUsedAgain) {
  SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
  ASSERT_TRUE(renderer);
  TextureAtlas atlas(*renderer, 256);
  auto block = [](int w, int h) {
    return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  };
  int page = -1;
  auto a = atlas.place(block(60, 20).get(), page);
  ASSERT_TRUE(a);
  const int64_t whole = int64_t(256) * 256;
  auto b = atlas.place(block(60, 20).get(), page);
  auto c = atlas.place(block(60, 20).get(), page);
  ASSERT_TRUE(b && c);
  EXPECT_EQ(b->rect.y, a->rect.y) << "one row";
  atlas.release(0, a->rect);
  atlas.release(0, b->rect);
  // The two freed blocks side by side take one twice as wide.
  auto wide = atlas.place(block(124, 20).get(), page);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->rect.x, a->rect.x);
  EXPECT_EQ(wide->rect.y, a->rect.y);
  atlas.release(0, wide->rect);
  atlas.release(0, wide->rect);
  atlas.release(0, c->rect);
  EXPECT_EQ(atlas.freeArea(0), whole) << "all of the page is free again";
  // The row went with its last block: a taller block starts at the top.
  auto tall = atlas.place(block(100, 100).get(), page);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->rect.y, TextureAtlas::kPadding);
  atlas.release(0, tall->rect);
  // Texts that come and go, at most three at a time, never need a second page.
  std::vector<TextureRegion> live;
  for (int i = 0; i < 2000; ++i) {
    if (live.size() == 3) {
      atlas.release(0, live[size_t(i) % 3].rect);
      live.erase(live.begin() + i % 3);
    }
    auto placed = atlas.place(block(20 + (i * 37) % 100, 14 + (i * 13) % 30).get(), page, false);
    ASSERT_TRUE(placed) << "text " << i;
    live.push_back(*placed);
  }
  for (const TextureRegion& r : live) atlas.release(0, r.rect);
  EXPECT_EQ(atlas.pageCount(), 1);
  EXPECT_EQ(atlas.freeArea(0), whole);
}

}  // namespace
}  // namespace fletch::test
