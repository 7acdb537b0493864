// Pictures and materials: texture offset and scale with wrapping, texture fields in scene
// files (and their errors), one decode per path, and each object's own material.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ScriptError.h"
#include "platform/render/OverlayCanvas.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/render/WrappedQuad.h"
#include "tests/platform/RenderFixtures.h"
#include "tests/support/CountingRenderer.h"

namespace fletch {

// A component with a list of pictures, as a menu's head icons would have.
class TextureListProbe : public Component {
  FLETCH_COMPONENT(TextureListProbe)
 public:
  // Scene files fill the vector through the key "pictures". An entry may be a path or null, and a
  // null keeps its place in the list as an empty Texture.
  void declareFields(Fields& f) override { f.add("pictures", pictures); }
  std::vector<Texture> pictures;
};
// Registered by name, so a scene's components list can ask for "type": "TextureListProbe".
FLETCH_REGISTER(TextureListProbe);

namespace test {
namespace {

// 16 × 16 picture: left half red, right half blue (x grows right, texture v grows up).
std::string halvesPng() {
  // The colours meet at texel 8, which is u = 0.5, so the wrapped coordinate of a point alone
  // decides its colour: red below one half, blue above.
  return pngBytes(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
}

struct OffsetCase {
  const char* what;
  glm::vec2 offset, scale;
  Rgb quarters[4];  // at world x = -1.5, -0.5, 0.5, 1.5 on a 4 × 2 sprite
  // Quads the whole frame takes. The sprite is alone in its scene, so this is its columns of
  // pieces times its rows: a cut in u or in v alone gives 2.
  int pieces;
};

TEST(RenderTexture, AfterTheDeviceLostItsTexturesPicturesAndLabelsAreMadeAgain) {
  // As on Android when the app comes back from the background.
  TestEngine t;
  useHeadless(t);
  t.addFile("textures/halves.png", halvesPng());
  t.loadJson("Lost",
             sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]",
                                    R"(, "texture": "textures/halves.png", "size": [4, 2])") +
                       R"(, {"name": "L", "position": [0, 3, 0], "components": [
                                   {"type": "TextLabel", "text": "HH", "fontSize": 1}]})"));
  Shot before = shoot(t);
  TextLabel& label = t.object("L").need<TextLabel>();
  // The base for the count below: one frame has made the glyphs once, so a 2 after the loss means
  // exactly one more rendering.
  EXPECT_EQ(label.renderCount(), 1);
  t->renderer()->texturesLost();
  Shot after = shoot(t);
  EXPECT_EQ(label.renderCount(), 2) << "the label's glyphs were made again";
  // The middles of the sprite's four quarters: it is 4 units or 72 pixels wide, from 124 to 196,
  // so the samples stay clear of its edges and of the colour change at 160.
  for (int x : {133, 151, 169, 187}) EXPECT_EQ(after.at(x, 90), before.at(x, 90)) << x;
  EXPECT_EQ(after.brightRows(), before.brightRows());
}

// Text over the scene, as the advert placeholders draw it.
class TextOverlay : public ScreenOverlay {
 public:
  void drawOverlay(OverlayCanvas& canvas) override {
    canvas.text("AD", canvas.size() * 0.5f, 40, {1, 1, 1, 1});
  }
  // The same number every time, as this overlay draws the same text in every frame.
  uint64_t overlayLook() const override { return 1; }
};

TEST(RenderTexture, AfterTheDeviceLostItsTexturesTheOverlaysTextsAreMadeAgain) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Lost", sceneWith(""));
  TextOverlay overlay;
  t->addOverlay(&overlay);
  auto& renderer = *static_cast<SdlRenderer*>(t->renderer());
  Shot before = shoot(t);
  EXPECT_EQ(renderer.overlayTextsMade(), 1u);
  // A second frame without a loss in between. If the text were made anew in every frame, the 2
  // expected after the loss would prove nothing.
  renderer.keepNextFrame();
  t.step();
  EXPECT_EQ(renderer.overlayTextsMade(), 1u) << "kept while it is drawn";
  renderer.texturesLost();
  Shot after = shoot(t);
  EXPECT_EQ(renderer.overlayTextsMade(), 2u) << "the text's glyphs were made again";
  // The first row is -1 when no row is bright. Two blank frames would also have equal rows, so the
  // comparison below needs this check.
  EXPECT_NE(before.brightRows().first, -1) << "the text is drawn";
  EXPECT_EQ(after.brightRows(), before.brightRows());
  // The engine was given a plain pointer, and the overlay, declared after the engine, is destroyed
  // before it. It has to be taken off while both are alive.
  t->removeOverlay(&overlay);
}

TEST(RenderTexture, OffsetAndScaleWrapAroundTheTexture) {
  // The colours follow from u = offset + scale * s, wrapped into 0..1, at s = 0.125, 0.375, 0.625
  // and 0.875. For "a quarter along" that is 0.375, 0.625, 0.875 and 1.125, which wraps to 0.125:
  // red, blue, blue, red. The texture's edge is crossed once, at s = 0.75, hence two pieces. The
  // mirrored case runs from 1 down to 0 without crossing an edge and stays one piece.
  const OffsetCase cases[] = {
      {"plain", {0, 0}, {1, 1}, {kRed, kRed, kBlue, kBlue}, 1},
      {"half a width along", {0.5f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed}, 2},
      {"a quarter along", {0.25f, 0}, {1, 1}, {kRed, kBlue, kBlue, kRed}, 2},
      {"grown for ever: same as half", {1000.5f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed}, 2},
      {"negative", {-0.5f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed}, 2},
      {"vertical offset leaves columns alone", {0, 0.37f}, {1, 1}, {kRed, kRed, kBlue, kBlue}, 2},
      {"tiled twice", {0, 0}, {2, 1}, {kRed, kBlue, kRed, kBlue}, 2},
      {"mirrored by a negative scale", {0, 0}, {-1, 1}, {kBlue, kBlue, kRed, kRed}, 1},
      {"one atlas tile (right half)", {0.5f, 0}, {0.5f, 1}, {kBlue, kBlue, kBlue, kBlue}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    useHeadless(t);
    t.addFile("textures/halves.png", halvesPng());
    t.loadJson("Offset",
               sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]",
                                      R"(, "texture": "textures/halves.png", "size": [4, 2])")));
    Material& m = t.object("S").need<SpriteRenderer>().material();
    m.setTextureOffset("_MainTex", c.offset);
    m.setTextureScale("_MainTex", c.scale);
    Shot shot = shoot(t);
    // The sample columns are 160 - 27, 160 - 9, 160 + 9 and 160 + 27, that is 133, 151, 169 and
    // 187.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shot.at(160 + int((i - 1.5f) * 18), 90), c.quarters[i]);
    // Every piece was accepted by SDL (a refused one draws nothing and counts nothing).
    EXPECT_EQ(static_cast<SdlRenderer*>(t->renderer())->lastFrameQuads(), c.pieces);
  }
}

TEST(RenderTexture, TheTilingFieldRepeatsTheTextureWithoutSeamsBetweenRepeats) {
  TestEngine t;
  useHeadless(t);
  t.addFile("textures/halves.png", halvesPng());
  // Many repeats at a position and size that fall between pixels.
  t.loadJson("Tiled",
             sceneWith(spriteObject("S", 0.37f, 0, 0, "[1,1,1,1]",
                                    R"(, "texture": "textures/halves.png", "size": [7.3, 2],)"
                                    R"( "tiling": [9, 1])")));
  // The scene's "tiling" field arrives as the texture scale of the material, the same value that
  // setTextureScale changes from code.
  EXPECT_EQ(t.object("S").need<SpriteRenderer>().material().textureScale("_MainTex"),
            glm::vec2(9, 1));
  Shot shot = shoot(t);
  // Across the middle of the strip every pixel is the picture's red or blue, never a gap.
  int seams = 0;
  // The strip is 131.4 pixels wide around x = 166.66, so it covers about 101 to 232. Columns 110
  // to 219 keep away from its ends, where the background would be counted as a seam.
  for (int x = 160 - 50; x < 160 + 60; ++x) {
    auto c = shot.at(x, 90);
    // Only the two exact colours pass, so a blend of red and blue at a joint counts as a seam just
    // as a gap does.
    if (!(c == kRed) && !(c == kBlue)) ++seams;
  }
  EXPECT_EQ(seams, 0);
}

TEST(RenderTexture, WrappedPiecesCoverTheQuadAndStayInsideTheTexture) {
  // Whatever the offset and scale, the pieces tile s = 0..1 in order, every coordinate lies in
  // [0, 1], and each piece shows the wrapped coordinate offset + scale * s.
  const glm::vec2 cases[] = {{0, 1},        {0.5f, 1}, {0.999f, 1},  {1e4f + 0.25f, 1},
                             {-3.75f, 1},   {0, 3},    {0.3f, 2.5f}, {0.2f, -1},
                             {0.7f, -2.2f}, {0.4f, 0}, {0, 1000}};
  // One vector serves all cases, so splitAxis must replace what the case before left in it. Old
  // spans kept in front would break the chain of s0 and s1 checked below.
  std::vector<QuadSpan> spans;
  for (glm::vec2 c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    WrappedQuad::splitAxis(c.x, c.y, spans);
    // An assertion that ends the test, since front() and back() on an empty vector are undefined.
    ASSERT_FALSE(spans.empty());
    ASSERT_LE(spans.size(), size_t(WrappedQuad::kMaxSpans));
    EXPECT_FLOAT_EQ(spans.front().s0, 0);
    EXPECT_FLOAT_EQ(spans.back().s1, 1);
    // Rounding down, not towards zero, keeps the fraction in 0..1 for negative offsets too: -3.75
    // gives 0.25. Whole turns are dropped, so 10000.25 gives 0.25 as well.
    double frac = double(c.x) - std::floor(double(c.x));
    for (size_t i = 0; i < spans.size(); ++i) {
      const QuadSpan& p = spans[i];
      if (i > 0) {
        EXPECT_FLOAT_EQ(p.s0, spans[i - 1].s1);
      }
      // Both ends are checked on their own because a negative scale runs backwards and makes u0
      // larger than u1.
      for (float u : {p.u0, p.u1}) {
        EXPECT_GE(u, 0);
        EXPECT_LE(u, 1);
      }
      // Reaching the limit is taken as the sign of a squeezed axis, so a case that needs exactly
      // kMaxSpans pieces would skip the check of its coordinates too.
      if (spans.size() == size_t(WrappedQuad::kMaxSpans)) continue;  // squeezed: no exact map
      // The middle of each piece maps where the unwrapped coordinate says.
      double s = 0.5 * (p.s0 + p.s1);
      // The middle is compared because at a piece's ends 0 and 1 are the same place after
      // wrapping. With offset 0.3 and scale 2.5 the first piece covers s = 0..0.28 and u = 0.3..1;
      // its middle gives 0.3 + 2.5 * 0.14 = 0.65, which is also half of 0.3 + 1.
      double want = frac + double(c.y) * s;
      // Brings negative values back into range as well: offset 0.2 and scale -1 give -0.4 at s =
      // 0.6, which becomes 0.6.
      want -= std::floor(want);
      EXPECT_NEAR(0.5 * (p.u0 + p.u1), want, 1e-3);
    }
  }
}

TEST(RenderTexture, VerticalOffsetMovesRowsUp) {
  // Top half green, bottom half yellow; offset 0.5 in v swaps them.
  TestEngine t;
  useHeadless(t);
  // The picture's y counts down from its top row, while Shot::at counts up from the bottom of the
  // screen, so green is expected at the larger screen y.
  t.addFile("textures/rows.png",
            pngBytes(16, 16, [](int, int y) { return y < 8 ? kGreen : kYellow; }));
  t.loadJson("Rows",
             sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]",
                                    R"(, "texture": "textures/rows.png", "size": [2, 4])")));
  Shot plain = shoot(t);
  EXPECT_EQ(plain.at(160, 90 + 27), kGreen);
  EXPECT_EQ(plain.at(160, 90 - 27), kYellow);
  t.object("S").need<SpriteRenderer>().material().setTextureOffset("_MainTex", {0, 0.5f});
  Shot moved = shoot(t);
  // This point lies at v = 0.875 on the sprite. The offset makes that 1.375, which wraps to 0.375,
  // in the yellow lower half of the picture.
  EXPECT_EQ(moved.at(160, 90 + 27), kYellow);
  EXPECT_EQ(moved.at(160, 90 - 27), kGreen);
}

TEST(RenderTexture, ColourTintsTheTextureOfEachSpriteOnItsOwn) {
  // One picture, three tints; the turned one is drawn by another path than the others.
  TestEngine t;
  useHeadless(t);
  // White times a tint is the tint itself, so each sprite must show exactly its own colour. A tint
  // left over from another user of the same picture would be seen at once.
  t.addFile("textures/white.png", pngBytes(8, 8, [](int, int) { return kWhite; }));
  const std::string tex = R"(, "texture": "textures/white.png")";
  t.loadJson("Tint", sceneWith(spriteObject("G", 0, 0, 0, "[0,1,0,1]", tex) + ", " +
                               spriteObject("R", -3, 0, 0, "[1,0,0,1]", tex) + ", " +
                               spriteObject("B", 3, 0, 0, "[0,0,1,1]", tex,
                                            R"(, "rotation": [0, 0, 30])")));
  Shot shot = shoot(t);
  EXPECT_EQ(shot.at(160, 90), kGreen);
  EXPECT_EQ(shot.at(160 - 54, 90), kRed);
  EXPECT_EQ(shot.at(160 + 54, 90), kBlue);
}

TEST(RenderTexture, PicturesAreDecodedOnlyWhenDrawnAndACorruptOneDrawsNothing) {
  TestEngine t;
  t.addFile("textures/near.png", pngBytes(8, 8, [](int, int) { return kWhite; }));
  t.addFile("textures/far.png", pngBytes(8, 8, [](int, int) { return kWhite; }));
  // A PNG signature with nothing decodable behind it: found when it is first drawn.
  std::string corrupt = pngBytes(8, 8, [](int, int) { return kWhite; }).substr(0, 40);
  // The 40 bytes hold the 8-byte signature, the whole 25-byte header chunk and 7 bytes of the next
  // chunk. The size can still be read when the scene loads; only decoding finds that the pixels
  // are missing.
  t.addFile("textures/corrupt.png", corrupt);
  t.loadJson(
      "Lazy",
      sceneWith(
          spriteObject("Near", 0, 0, 0, "[0,1,0,1]", R"(, "texture": "textures/near.png")") + ", " +
          spriteObject("Far", 500, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/far.png")") + ", " +
          spriteObject("Bad", 3, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/corrupt.png")")));
  // The return type is written out because a lambda with a deduced one would return a copy; this
  // way each call looks at the texture held by the sprite's material.
  auto picture = [&](const char* name) -> const Texture& {
    return t.object(name).need<SpriteRenderer>().material().mainTexture();
  };
  // A run that draws nothing decodes nothing.
  t.step(3);
  for (const char* name : {"Near", "Far", "Bad"}) EXPECT_FALSE(picture(name).decoded()) << name;
  // Called after the scene has been loaded and stepped, unlike in most tests here, so that the
  // check above sees a run without drawing.
  useHeadless(t);
  Shot shot = shoot(t);
  EXPECT_EQ(shot.at(160, 90), kGreen);
  EXPECT_TRUE(picture("Near").decoded());
  EXPECT_FALSE(picture("Far").decoded());  // off screen: never needed
  // decoded() says that decoding was tried, not that it worked. The failure shows in the width of
  // 0 and in error().
  EXPECT_TRUE(picture("Bad").decoded());
  EXPECT_EQ(picture("Bad").width(), 0);
  EXPECT_NE(picture("Bad").error().find("textures/corrupt.png"), std::string::npos);
  EXPECT_EQ(shot.at(160 + 54, 90), kBlack);
  EXPECT_EQ(t.log().count("renderer: picture \"textures/corrupt.png\" is not a readable PNG"), 1);
}

TEST(RenderTexture, BadPicturesAreLoadErrorsNamingThePath) {
  // The value is pasted into the scene as raw JSON, so paths bring their own quotes and 42 arrives
  // as a number.
  struct Case {
    std::string value;
    std::string expect;
  };
  const Case cases[] = {
      {R"("textures/missing.png")", R"(picture "textures/missing.png": no such file)"},
      {R"("textures/broken.png")", R"(picture "textures/broken.png" is not a readable PNG)"},
      {R"("../../etc/passwd")", R"("../../etc/passwd" is outside the assets folder)"},
      {"42", "expected a picture path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TestEngine t;
    // Without a PNG signature this is refused while the scene loads, unlike the cut-off PNG above,
    // which is found out only when drawn. It is added in every case, but just one case names it.
    t.addFile("textures/broken.png", "this is not a picture");
    t.loadJson("Bad",
               sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]", ", \"texture\": " + c.value)));
    const std::string& err = t->lastLoadError();
    // The message has to lead an author to the spot: the scene file, the component's field, and
    // what is wrong with its value.
    EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find("SpriteRenderer.texture"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}

// A PNG claiming `w` x `h` pixels in its header: a small real one with the sizes changed, as
// a hostile file would be (a few megabytes that decode to tens of gigabytes).
std::string pngClaiming(uint32_t w, uint32_t h) {
  // The sizes are in the header chunk, after the 8-byte signature, 4 bytes of length and 4 of
  // type: width at byte 16, height at byte 20, highest byte first. 16385 is written as 00 00 40
  // 01. The chunk's checksum stays that of the 1 x 1 picture, so the size messages expected below
  // must come without relying on it.
  std::string bytes = pngBytes(1, 1, [](int, int) { return kWhite; });
  for (int i = 0; i < 4; ++i) {
    bytes[size_t(16 + i)] = char(w >> (24 - 8 * i));
    bytes[size_t(20 + i)] = char(h >> (24 - 8 * i));
  }
  return bytes;
}

// Refused from the header alone, before a byte is decoded: such a picture used to crash
// inside the decoder or run out of memory. A header claims too much when a side passes what a
// texture holds, or when its pixels are more than its bytes could ever inflate to (the decoder
// would take the memory of the claim before finding the data missing); a real picture as
// compressible as they come still loads.
TEST(RenderTexture, APictureWhoseHeaderClaimsTooMuchIsALoadErrorBeforeDecoding) {
  const std::string claims = pngClaiming(16384, 16384);
  struct Case {
    std::string bytes;
    std::string expect;  // "" when it loads
    int width;           // when it loads
  };
  const Case cases[] = {
      {pngClaiming(60000, 60000),
       R"(picture "textures/huge.png" is 60000 x 60000 pixels; a texture side holds at most 16384)",
       0},
      {pngClaiming(46000, 46000), "is 46000 x 46000 pixels", 0},
      {pngClaiming(1, 16385), "is 1 x 16385 pixels", 0},
      {pngClaiming(0xFFFFFFFFu, 1), "is 4294967295 x 1 pixels", 0},
      {claims,
       "claims 16384 x 16384 pixels, more than its " + std::to_string(claims.size()) +
           " bytes can hold",
       0},
      {pngClaiming(3000, 2000), "claims 3000 x 2000 pixels", 0},
      {pngBytes(16384, 1, [](int, int) { return kWhite; }), "", 16384},
      {pngBytes(2048, 2048, [](int, int) { return kWhite; }), "", 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    TestEngine t;
    t.addFile("textures/huge.png", c.bytes);
    t.loadJson("Huge", sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]",
                                              R"(, "texture": "textures/huge.png")")));
    const std::string& err = t->lastLoadError();
    if (c.expect.empty()) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(t.object("S").need<SpriteRenderer>().material().mainTexture().width(), c.width);
      continue;
    }
    EXPECT_EQ(err.rfind("scenes/Huge.json: ", 0), 0u) << err;
    EXPECT_NE(err.find("SpriteRenderer.texture: picture \"textures/huge.png\""), std::string::npos)
        << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    EXPECT_EQ(Texture::heldPixelBytes(), 0u);
  }
}

// Sets the budget of decoded pictures for one test.
class PixelBudget {
 public:
  explicit PixelBudget(size_t bytes) : before_(Texture::setPixelBudget(bytes)) {}
  ~PixelBudget() { Texture::setPixelBudget(before_); }

 private:
  size_t before_;
};

// The decoded pictures held at once stay within the budget: one that would pass it draws
// nothing, is named in one line, and the game goes on; letting pictures go makes room.
TEST(RenderTexture, APictureThatWouldPassTheBudgetOfDecodedPicturesIsRefusedByName) {
  const size_t picture = 64 * 64 * 4;
  PixelBudget budget(picture * 5 / 2);
  TestEngine t;
  const Rgb colours[] = {kRed, kGreen, kBlue, kWhite};
  std::string objects;
  for (int i = 0; i < 4; ++i) {
    std::string name = "p" + std::to_string(i);
    t.addFile("textures/" + name + ".png", pngBytes(64, 64, [&](int, int) { return colours[i]; }));
    objects += (i ? ", " : "") + spriteObject(name, float(i) * 3 - 4.5f, 0, 0, "[1,1,1,1]",
                                              R"(, "texture": "textures/)" + name + R"(.png")");
  }
  t.addFile("textures/big.png", pngBytes(128, 128, [](int, int) { return kWhite; }));
  objects += ", " + spriteObject("big", 0, 3, 0, "[1,1,1,1]", R"(, "texture": "textures/big.png")");
  t.loadJson("Budget", sceneWith(objects));
  auto texture = [&](const std::string& name) -> const Texture& {
    return t.object(name).need<SpriteRenderer>().material().mainTexture();
  };

  // Without a renderer the decoded pixels stay: two fit, the third does not.
  EXPECT_EQ(texture("p0").width(), 64);
  EXPECT_EQ(texture("p1").width(), 64);
  EXPECT_EQ(Texture::heldPixelBytes(), 2 * picture);
  EXPECT_EQ(texture("p2").width(), 0);
  EXPECT_NE(texture("p2").error().find(
                "picture \"textures/p2.png\" is not shown: its 64 x 64 "
                "pixels would take 16 KiB, past the 40 KiB that decoded pictures may "
                "take at once (32 KiB are held)"),
            std::string::npos)
      << texture("p2").error();
  texture("p0").dropPixels();
  EXPECT_EQ(texture("p3").width(), 64);
  EXPECT_EQ(Texture::heldPixelBytes(), 2 * picture);

  // The renderer holds its own copies and lets the decoded ones go: what it draws fits, a
  // picture larger than the whole budget does not, and it says so once.
  texture("p1").dropPixels();
  texture("p3").dropPixels();
  EXPECT_EQ(Texture::heldPixelBytes(), 0u);
  useHeadless(t);
  Shot shot = shoot(t);
  t.step(5);
  shot = shoot(t);
  EXPECT_EQ(t.log().count("renderer: picture \"textures/big.png\" is not shown"), 1);
  EXPECT_EQ(t.log().count("renderer: picture \"textures/p2.png\" is not shown"), 1);
  EXPECT_EQ(t.log().count("is not shown"), 2);
  EXPECT_TRUE(texture("p0").decoded());
  EXPECT_LE(Texture::heldPixelBytes(), picture * 5 / 2);
}

// A renderer that takes smaller textures than the usual 16384 sets the limit.
TEST(RenderTexture, TheRendererSaysHowLargeAPictureMayBe) {
  class SmallTextures : public CountingRenderer {
   public:
    using CountingRenderer::CountingRenderer;
    int maxTextureSide() const override { return 4096; }
  };
  int draws = 0;
  TestEngine t;
  // Set before the scene is loaded, because the limit is applied while the texture field is read.
  t->setRenderer(std::make_unique<SmallTextures>(draws));
  // One more than this renderer takes but far below 16384, so it is refused only if the renderer's
  // own limit is used.
  t.addFile("textures/big.png", pngClaiming(4097, 16));
  t.loadJson("Big", sceneWith(spriteObject("S", 0, 0, 0, "[1,1,1,1]",
                                           R"(, "texture": "textures/big.png")")));
  EXPECT_NE(t->lastLoadError().find("is 4097 x 16 pixels; a texture side holds at most 4096"),
            std::string::npos)
      << t->lastLoadError();
}

// libpng's own lines ("libpng error: ...", "libpng warning: ...") go through the game's log with
// the picture they are about, not to standard error unprefixed.
TEST(RenderTexture, TheDecodersOwnWordsGoThroughTheLog) {
  std::string good = pngBytes(8, 8, [](int, int) { return kWhite; });
  std::string crcBroken = good;
  // Six bytes on from the chunk's name is the third byte of its data. Changing it makes the data
  // disagree with the stored checksum, and since IDAT holds the pixels the decoder cannot skip it:
  // this gives an error, not a warning.
  crcBroken[crcBroken.find("IDAT") + 6] ^= 0x55;
  // An ancillary chunk with a wrong checksum: the decoder warns, skips it and goes on.
  std::string warned = good;
  // Position 33 is right behind the signature and the header chunk. The 16 bytes are a length of
  // 4, the type tEXt, the data abcd and a zero checksum. Their number is given because the text
  // starts with a zero byte, where a plain C string would end.
  warned.insert(33, std::string("\0\0\0\4tEXtabcd\0\0\0\0", 16));
  TestEngine t;
  t.addFile("textures/crc.png", crcBroken);
  t.addFile("textures/warned.png", warned);
  t.loadJson(
      "Decoder",
      sceneWith(
          spriteObject("Bad", -3, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/crc.png")") + ", " +
          spriteObject("Warned", 3, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/warned.png")")));
  // Both headers are sound, so loading succeeds and the decoder first speaks during the frame
  // drawn below, which is why standard error is captured just around that.
  ASSERT_EQ(t->lastLoadError(), "");
  useHeadless(t);
  testing::internal::CaptureStderr();
  shoot(t);
  std::string stderrText = testing::internal::GetCapturedStderr();
  std::string logged;
  for (const LogLine& l : t.log().lines()) logged += l.text + "\n";
  EXPECT_EQ(stderrText.find("libpng"), std::string::npos) << stderrText;
  EXPECT_EQ(t.log().count("renderer: picture \"textures/crc.png\" is not a readable PNG file "
                          "(libpng error: IDAT: "),
            1)
      << logged;
  EXPECT_EQ(
      t.log().count("renderer: picture \"textures/warned.png\": libpng warning: tEXt: CRC error"),
      1)
      << logged;
  // A warning costs nothing but the skipped chunk: the picture itself is there at its full width.
  EXPECT_EQ(t.object("Warned").need<SpriteRenderer>().material().mainTexture().width(), 8);
}

TEST(RenderTexture, EachPathIsDecodedOnceAndListsOfPicturesLoad) {
  TestEngine t;
  t.addFile("textures/a.png", halvesPng());
  t.addFile("textures/b.png", pngBytes(4, 2, [](int, int) { return kGreen; }));
  t.loadJson(
      "Shared",
      sceneWith(spriteObject("S1", 0, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/a.png")") +
                ", " +
                spriteObject("S2", 0, 0, 0, "[1,1,1,1]", R"(, "texture": "textures/a.png")") +
                R"(, {"name": "Icons", "components": [{"type": "TextureListProbe",)"
                R"( "pictures": ["textures/b.png", "textures/a.png", null]}]})"));
  ASSERT_EQ(t->lastLoadError(), "");
  const Texture& a1 = t.object("S1").need<SpriteRenderer>().material().mainTexture();
  const Texture& a2 = t.object("S2").need<SpriteRenderer>().material().mainTexture();
  // Two sprites naming one path hold equal textures. The list entry and the direct load further
  // down must equal them too, whichever component asked first.
  EXPECT_TRUE(a1 == a2);
  EXPECT_EQ(a1.path(), "textures/a.png");
  EXPECT_EQ(a1.width(), 16);
  EXPECT_TRUE(a1.opaque());
  const auto& list = t.object("Icons").need<TextureListProbe>().pictures;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].path(), "textures/b.png");
  EXPECT_EQ(list[0].width(), 4);
  EXPECT_EQ(list[0].height(), 2);
  EXPECT_TRUE(list[1] == a1);
  EXPECT_TRUE(list[2].empty());
  EXPECT_TRUE(Texture::load(t->assets(), "textures/a.png") == a1);

  t.loadJson("BadList", sceneWith(R"({"name": "Icons", "components": [{"type": "TextureListProbe",)"
                                  R"( "pictures": ["textures/b.png", "textures/nope.png"]}]})"));
  // Entries are counted from 0, so entry 1 is the second path; the good first one does not hide
  // the error.
  EXPECT_NE(t->lastLoadError().find(R"(entry 1: picture "textures/nope.png": no such file)"),
            std::string::npos)
      << t->lastLoadError();
}

TEST(RenderTexture, EveryCloneHasItsOwnMaterial) {
  TestEngine t;
  t.addFile("templates/tile.json", R"({"object": {"name": "Tile", "components": [)"
                                   R"({"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]}})");
  t.loadJson("Clones", sceneWith(""));
  TemplateRef tmpl{t->loader().loadTemplate("templates/tile.json")};
  GameObject& a = t->instantiate(tmpl, {0, 0, 0}, glm::vec3(0));
  GameObject& b = t->instantiate(tmpl, {1, 0, 0}, glm::vec3(0));
  Material& ma = a.need<SpriteRenderer>().material();
  ma.setColor({0, 1, 0, 1});
  ma.setTextureOffset("_MainTex", {0.25f, 0.5f});
  const Material& mb = b.need<SpriteRenderer>().material();
  EXPECT_EQ(mb.color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(mb.textureOffset("_MainTex"), glm::vec2(0));
  // Shows that the change did reach the first clone; otherwise the untouched second one would
  // prove nothing.
  EXPECT_EQ(ma.textureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
  // A texture name the material does not know is an error both when set and when read, not a
  // silent default.
  EXPECT_THROW(ma.setTextureOffset("_BumpMap", {1, 1}), ScriptError);
  EXPECT_THROW(ma.textureScale("_Other"), ScriptError);
}

// SDL's allocator refusing every block of `limit` bytes or more while this lives: a surface SDL
// cannot make, the same way on every SDL (their own size limits differ, and a newer one makes
// what an older one refuses).
class RefuseLargeBlocks {
 public:
  explicit RefuseLargeBlocks(size_t limit) {
    limit_ = limit;
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(refusingMalloc, refusingCalloc, refusingRealloc, free_);
  }
  ~RefuseLargeBlocks() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

 private:
  static void* refusingMalloc(size_t n) { return n >= limit_ ? nullptr : malloc_(n); }
  static void* refusingCalloc(size_t n, size_t size) {
    return size != 0 && n >= limit_ / size ? nullptr : calloc_(n, size);
  }
  static void* refusingRealloc(void* p, size_t n) { return n >= limit_ ? nullptr : realloc_(p, n); }

  static inline size_t limit_ = 0;
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
};

// The headless surface comes with the first frame drawn: a run that draws none never asks SDL
// for it, and one that SDL cannot make is said once, in the log and to whoever asks for the
// frame.
TEST(RenderTexture, TheHeadlessSurfaceIsMadeAtTheFirstFrameDrawnAndItsFailureSaidThen) {
  TestEngine t;
  auto r = Renderer::createHeadless({2048, 1024});
  ASSERT_NE(r, nullptr) << "nothing is asked of SDL before a frame is drawn";
  Renderer& renderer = *r;
  t->setRenderer(std::move(r));
  t.loadJson("Empty", sceneWith(""));
  for (int i = 0; i < 3; ++i) t->frame(TestEngine::kFrame);
  EXPECT_EQ(t.log().count("drawing surface"), 0);
  t->setDrawing(true);
  renderer.keepNextFrame();
  {
    RefuseLargeBlocks refuse(4 << 20);  // the frame is 8 MiB
    for (int i = 0; i < 3; ++i) t->frame(TestEngine::kFrame);
  }
  const std::string failure = "cannot make a 2048 x 1024 drawing surface: ";
  EXPECT_EQ(t.log().count("renderer: " + failure), 1);
  std::string error;
  EXPECT_FALSE(
      renderer.saveScreenshot(std::filesystem::temp_directory_path() / "never.png", &error));
  EXPECT_EQ(error.rfind(failure, 0), 0u) << error;
  EXPECT_FALSE(renderer.frameKept());
}

TEST(RenderTexture, ScreenshotFailureIsReportedAndLeavesNoFile) {
  TestEngine t;
  auto r = Renderer::createHeadless({32, 32});
  std::string error;
  // Asked before any frame exists, so the reason is the missing frame and not the path.
  EXPECT_FALSE(r->saveScreenshot("/tmp/never.png", &error));
  EXPECT_EQ(error, "no frame has been drawn yet");
  t->setRenderer(std::move(r));
  t->setDrawing(true);
  t.loadJson("Empty", sceneWith(""));
  // This is the path of the file itself; its parent is the folder that does not exist. Saving must
  // name it in the error and must not create it.
  auto dir = std::filesystem::temp_directory_path() / "fletch-no-such-dir" / "shot.png";
  EXPECT_FALSE(t->renderer()->saveScreenshot(dir, &error));
  EXPECT_NE(error.find("fletch-no-such-dir"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path()));
  // A size without any pixels gives a null pointer instead of a renderer.
  EXPECT_EQ(Renderer::createHeadless({0, 10}), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace fletch
