// A picture is held by the renderer alone once uploaded: its decoded pixels go. Pictures from
// files are decoded again when the device loses its textures and draw as before; pictures drawn
// by code keep their pixels. The software renderer holds a picture as texels of its own, in no
// texture (a texture's memory is SDL's, out of reach), and its pre-stretched copies made from
// them match a stretch of the decoded pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/render/software/ScaledPictureCache.h"
#include "platform/sdl/SdlHandles.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// Every texel row and column tells where it came from.
std::string stripes() {
  return pngBytes(37, 23, [](int x, int y) { return Rgb{(x * 53) % 256, (y * 97) % 256, 128}; });
}

// 8 × 8 texels drawn by code, the left half see-through.
SurfaceHandle halfClear() {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = x < 4 ? 0x00ff0000u : 0xff00ff00u;
  return s;
}

std::vector<Rgb> pixels(const Shot& s) {
  std::vector<Rgb> out;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) out.push_back(s.at(x, y));
  return out;
}

// A stretched backdrop, the same picture small and a picture drawn by code beside them. On an
// atlas page the small one is not mirrored, nor the drawn one over the backdrop: those go as
// triangles there, and what SDL's software rasteriser shows at their edges depends on where
// the pictures lie on the page, which a new page changes.
std::string scene(bool atlas) {
  return sceneWith(spriteObject("Back", 0.7f, 0.3f, 5, "[1,1,1,1]",
                                R"(, "texture": "textures/stripes.png", "size": [13, 8])") +
                   "," +
                   spriteObject("Small", -4, -2, 3, "[1,1,1,0.8]",
                                R"(, "texture": "textures/stripes.png", "size": [2.1, 1.3])",
                                atlas ? "" : R"(, "scale": [-1, 1, 1])") +
                   "," + spriteObject("Drawn", 7.5f, -4, 2, "[1,1,1,1]", R"(, "size": [2, 2])"));
}

TEST(RenderPictureMemory, UploadedPicturesLetTheirPixelsGoAndDrawTheSameAfterADeviceLoss) {
  for (bool atlas : {false, true}) {
    SCOPED_TRACE(atlas ? "atlas" : "own textures");
    TestEngine t;
    t.addFile("textures/stripes.png", stripes());
    auto r = SdlRenderer::openHeadless({320, 180}, atlas);
    ASSERT_TRUE(r);
    SdlRenderer* sdl = r.get();
    t->setRenderer(std::move(r));
    t->setDrawing(true);
    t.loadJson("Pictures", scene(atlas));
    SurfaceHandle code = halfClear();
    t.object("Drawn").need<SpriteRenderer>().material().setMainTexture(
        Texture::fromSurface("drawn", code.get()));
    const Texture& file = t.object("Back").need<SpriteRenderer>().material().mainTexture();
    const Texture& drawn = t.object("Drawn").need<SpriteRenderer>().material().mainTexture();

    std::vector<Rgb> before = pixels(shoot(t));
    EXPECT_TRUE(file.decoded());
    EXPECT_FALSE(file.holdsPixels());
    // What the renderer asks of it every frame is still known without its pixels.
    EXPECT_EQ(file.width(), 37);
    EXPECT_EQ(file.height(), 23);
    EXPECT_TRUE(file.opaque());
    EXPECT_FALSE(file.holdsPixels());
    // Pixels drawn by code cannot be made again: they stay.
    EXPECT_TRUE(drawn.holdsPixels());
    EXPECT_FALSE(drawn.opaque());

    sdl->texturesLost();
    sdl->drawWholeNextFrame();
    std::vector<Rgb> after = pixels(shoot(t));
    ASSERT_EQ(before.size(), after.size());
    int differ = 0;
    for (size_t i = 0; i < before.size(); ++i) differ += !(before[i] == after[i]);
    EXPECT_EQ(differ, 0) << "pixels that changed when the pictures were uploaded again";
    EXPECT_FALSE(file.holdsPixels());
    EXPECT_TRUE(drawn.holdsPixels());
    EXPECT_EQ(t.log().count("renderer:"), 0);
  }
}

// The ARGB8888 texels of a surface, row by row.
std::vector<Uint32> texels(const SDL_Surface* s) {
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// `src` of `pixels` stretched to `size` by SDL, cut to `part`, mirrored by `flip`.
std::vector<Uint32> stretchOf(SDL_Surface* pixels, const ScaledPictureCache::Key& key) {
  SDL_Rect src = ScaledPictureCache::texelsUnder(key.src, key.size, key.part);
  SurfaceHandle out(
      SDL_CreateRGBSurfaceWithFormat(0, key.part.w, key.part.h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  EXPECT_EQ(SDL_BlitScaled(pixels, &src, out.get(), nullptr), 0) << SDL_GetError();
  std::vector<Uint32> rows;
  for (int y = 0; y < out->h; ++y) {
    int from = key.flip & SDL_FLIP_VERTICAL ? out->h - 1 - y : y;
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + from * out->pitch);
    std::vector<Uint32> line(row, row + out->w);
    if (key.flip & SDL_FLIP_HORIZONTAL) std::reverse(line.begin(), line.end());
    rows.insert(rows.end(), line.begin(), line.end());
  }
  return rows;
}

TEST(RenderPictureMemory, PreStretchedCopiesFromTheKeptTexelsMatchAStretchOfThePicture) {
  TestEngine t;
  t.addFile("textures/stripes.png", stripes());
  SurfaceHandle screen(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererHandle renderer(SDL_CreateSoftwareRenderer(screen.get()));
  ASSERT_TRUE(renderer);
  TextureCache textures(*renderer, false);
  Texture picture = Texture::load(t->assets(), "textures/stripes.png");
  TextureRegion region = textures.picture(picture);
  ASSERT_TRUE(region);
  ASSERT_NE(region.pixels, nullptr);
  EXPECT_TRUE(region.wholeTexture());
  EXPECT_FALSE(picture.holdsPixels());

  struct Case {
    const char* what;
    SDL_Rect src;
    SDL_Point size;
    SDL_Rect part;
    uint8_t flip;
  };
  const Case cases[] = {
      {"stretched up", {0, 0, 37, 23}, {101, 64}, {0, 0, 101, 64}, SDL_FLIP_NONE},
      {"squeezed", {0, 0, 37, 23}, {20, 9}, {0, 0, 20, 9}, SDL_FLIP_NONE},
      {"part of a larger stretch", {0, 0, 37, 23}, {400, 250}, {37, 11, 150, 90}, SDL_FLIP_NONE},
      {"some texels", {5, 3, 20, 11}, {61, 40}, {0, 0, 61, 40}, SDL_FLIP_NONE},
      {"mirrored", {0, 0, 37, 23}, {45, 30}, {0, 0, 45, 30}, SDL_FLIP_HORIZONTAL},
      {"upside down", {0, 0, 37, 23}, {45, 30}, {0, 0, 45, 30}, SDL_FLIP_VERTICAL},
  };
  ScaledPictureCache scaled;
  scaled.setBudget(1 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScaledPictureCache::Key key{region.pixels, 7, c.src, c.size, c.part, c.flip};
    // A part of a larger stretch is kept the second frame in a row it is drawn.
    for (int frame = 0; frame < 2; ++frame) {
      scaled.note(key);
      scaled.endFrame();
    }
    scaled.note(key);
    SDL_Surface* kept = scaled.find(key);
    ASSERT_NE(kept, nullptr);
    std::vector<Uint32> expected = stretchOf(picture.surface(), key);
    EXPECT_EQ(texels(kept), expected);
    scaled.endFrame();
  }
  // The kept texels are the picture's, its one copy: no texture holds it again.
  EXPECT_EQ(texels(region.pixels), texels(picture.surface()));
  EXPECT_EQ(region.texture, nullptr);
  // A place on an atlas page has none: it is not pre-stretched.
  TextureCache paged(*renderer, true);
  TextureRegion onPage = paged.picture(picture);
  ASSERT_TRUE(onPage);
  EXPECT_FALSE(onPage.wholeTexture());
  EXPECT_EQ(onPage.pixels, nullptr);
}

}  // namespace
}  // namespace fletch::test
