// The software renderer's straight paths copy SDL's own rules; a path that draws otherwise than
// this SDL does is switched off when the renderer starts, with one warning on standard error,
// and SDL draws what it would have.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawPlayer.h"
#include "platform/render/software/StraightDrawing.h"
#include "platform/render/software/StraightPaths.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {
namespace {

constexpr Uint32 kMagenta = 0xffff00ffu;

// The renderer's own drawing with one thing wrong.
class BrokenDrawing : public StraightDrawing {
 public:
  enum class Fault {
    StretchOneColumnOff,
    StretchPaintsMagenta,
    QuadPaintsMagenta,
    QuadRefuses,
    FillRoundsUp,
    FillPaintsMagenta
  };
  explicit BrokenDrawing(Fault fault) : fault_(fault) {}

  void stretch(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size, const SDL_Rect& part,
               SDL_Surface* to, SDL_Point at) override {
    if (fault_ == Fault::StretchOneColumnOff) {
      SDL_Rect shifted = src;
      shifted.x += 1, shifted.w = std::max(1, shifted.w - 1);
      return StraightDrawing::stretch(from, shifted, size, part, to, at);
    }
    if (fault_ == Fault::StretchPaintsMagenta) return paint(to, at, part);
    StraightDrawing::stretch(from, src, size, part, to, at);
  }
  bool quad(const SDL_Vertex* corners, const SDL_Surface* texels, SDL_BlendMode blend,
            const SDL_Rect& limit, SDL_Surface* to) override {
    if (fault_ == Fault::QuadRefuses) return false;
    const bool drawn = StraightDrawing::quad(corners, texels, blend, limit, to);
    if (fault_ == Fault::QuadPaintsMagenta && drawn) {
      SDL_Rect r{int(corners[0].position.x), int(corners[0].position.y), 6, 6}, in{};
      if (SDL_IntersectRect(&r, &limit, &in)) SDL_FillRect(to, &in, kMagenta);
    }
    return drawn;
  }
  void fill(const SDL_Rect& r, SDL_Color color, SDL_Surface* to) override {
    if (fault_ == Fault::FillPaintsMagenta) {
      SDL_Rect in = r;
      SDL_FillRect(to, &in, kMagenta);
      return;
    }
    StraightDrawing::fill(r, color, to);
    if (fault_ != Fault::FillRoundsUp) return;
    // One level more in the blue of every pixel that a rounded blend would put higher.
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        Uint32& p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch)[x];
        if ((p & 0xff) < 0xff && (p & 0xff) % 3 == 0) ++p;
      }
  }

 private:
  static void paint(SDL_Surface* to, SDL_Point at, const SDL_Rect& part) {
    SDL_Rect r{at.x + part.x, at.y + part.y, part.w, part.h};
    SDL_FillRect(to, &r, kMagenta);
  }
  Fault fault_;
};

// What `check` wrote to its warnings.
std::string warningsOf(BrokenDrawing& drawing, StraightPaths& paths) {
  std::FILE* f = std::tmpfile();
  paths = StraightPaths::check(drawing, f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
  std::fclose(f);
  return text;
}

TEST(StraightPaths, APathThatDrawsOtherwiseThanSdlIsSwitchedOffWithOneWarning) {
  using Fault = BrokenDrawing::Fault;
  const struct {
    Fault fault;
    bool stretchBroken, quadBroken, fillBroken;
    const char* named;
  } cases[] = {
      {Fault::StretchOneColumnOff, true, false, false, "stretched pictures"},
      {Fault::StretchPaintsMagenta, true, false, false, "stretched pictures"},
      {Fault::QuadPaintsMagenta, false, true, false, "turned pictures"},
      {Fault::QuadRefuses, false, true, false, "turned pictures"},
      {Fault::FillRoundsUp, false, false, true, "blended fills"},
      {Fault::FillPaintsMagenta, false, false, true, "blended fills"},
  };
  const StraightPaths& mine = StraightPaths::ofThisSdl();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    BrokenDrawing broken(c.fault);
    StraightPaths paths;
    const std::string said = warningsOf(broken, paths);
    // The broken path is off; the other is as the renderer's own drawing found it.
    EXPECT_EQ(paths.stretch(), c.stretchBroken ? false : mine.stretch());
    EXPECT_EQ(paths.quad(), c.quadBroken ? false : mine.quad());
    EXPECT_EQ(paths.fill(), c.fillBroken ? false : mine.fill());
    const StraightPaths::Probe& probe = c.stretchBroken ? paths.stretchProbe()
                                        : c.quadBroken  ? paths.quadProbe()
                                                        : paths.fillProbe();
    EXPECT_GT(probe.differ, 0);
    // One line, saying what SDL draws instead.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_NE(said.find("SDL draws them instead"), std::string::npos) << said;
    EXPECT_EQ(said, paths.warning() + "\n");
  }
}

// A frame of 160 × 120 with a stretched opaque picture, a turned one and a see-through panel
// over a dark backdrop, drawn by a software player whose straight paths are `paths`, drawn by
// `drawing`.
std::vector<Uint32> frameWith(StraightDrawing& drawing, const StraightPaths& paths) {
  SurfaceHandle frame(SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererHandle renderer(SDL_CreateSoftwareRenderer(frame.get()));
  SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
          0xff000000u | Uint32(x * 15) << 16 | Uint32(y * 30) << 8 | 0x40;
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
  DrawPlayer player(*renderer, frame.get(), paths, &drawing);
  DrawList list;
  list.begin({160, 120});
  list.clear(1, {20, 30, 40, 255});
  list.copy(2, texture.get(), picture.get(), 1, {0, 0, 16, 8}, {10, 10, 70, 37},
            {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex turned[4] = {{{100.4f, 60.2f}, white, {0, 0}},
                                {{140.1f, 75.6f}, white, {1, 0}},
                                {{90.7f, 85.0f}, white, {0, 1}},
                                {{130.4f, 100.4f}, white, {1, 1}}};
  list.quads(3, texture.get(), 1, turned, 1, SDL_BLENDMODE_BLEND, picture.get());
  list.fill(4, {5, 50, 97, 41}, {200, 220, 240, 224}, SDL_BLENDMODE_BLEND);
  player.beginFrame(list);
  player.play(list, nullptr);
  player.endFrame();
  SDL_RenderFlush(renderer.get());
  std::vector<Uint32> out;
  for (int y = 0; y < 120; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) +
                                                y * frame->pitch);
    out.insert(out.end(), row, row + 160);
  }
  return out;
}

int magenta(const std::vector<Uint32>& pixels) {
  return int(std::count_if(pixels.begin(), pixels.end(),
                           [](Uint32 p) { return (p & 0xffffff) == (kMagenta & 0xffffff); }));
}

TEST(StraightPaths, APathSwitchedOffLeavesTheDrawingToSdl) {
  using Fault = BrokenDrawing::Fault;
  for (Fault fault :
       {Fault::StretchPaintsMagenta, Fault::QuadPaintsMagenta, Fault::FillPaintsMagenta}) {
    SCOPED_TRACE(int(fault));
    BrokenDrawing broken(fault);
    // Taken as it is, the broken path shows.
    EXPECT_GT(magenta(frameWith(broken, StraightPaths(true, true))), 0);
    // Checked first, it is off and SDL draws the frame as the paths that SDL agrees with do.
    StraightPaths checked = StraightPaths::check(broken, nullptr);
    std::vector<Uint32> got = frameWith(broken, checked);
    EXPECT_EQ(magenta(got), 0);
    StraightDrawing own;
    StraightPaths sdlOnly(false, false, false);
    EXPECT_EQ(got, frameWith(own, sdlOnly));
  }
}

}  // namespace
}  // namespace fletch
