#include "platform/render/software/StraightPaths.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/software/StraightDrawing.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

namespace {

SurfaceHandle surface(int w, int h) {
  return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The largest gap between two pixels' colour channels, in levels.
int gap(Uint32 a, Uint32 b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return d;
}

// A probe picture whose every texel tells where it came from; `alpha` of texel x.
SurfaceHandle probePicture(int w, int h, Uint32 (*alpha)(int x)) {
  SurfaceHandle p = surface(w, h);
  if (!p) return p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      at(p.get(), x, y) = alpha(x) << 24 | Uint32(x * 10 % 256) << 16 | Uint32(y * 20 % 256) << 8 |
                          Uint32((x * 7 + y * 13) % 256);
  return p;
}

}  // namespace

StraightPaths::Probe StraightPaths::probeStretch(StraightDrawing& drawing) {
  // Growing by odd ratios, shrinking, and from texels inside the picture: the stretch must
  // show SDL's pixels exactly, also when drawn a part at a time.
  struct Case {
    SDL_Rect src;
    SDL_Point size;
  };
  const Case cases[] = {
      {{0, 0, 37, 23}, {211, 97}}, {{0, 0, 37, 23}, {13, 9}}, {{5, 3, 20, 11}, {77, 41}}};
  Probe probe;
  SurfaceHandle picture = probePicture(37, 23, [](int) { return Uint32(255); });
  if (!picture) return probe;
  SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
  for (const Case& c : cases) {
    SurfaceHandle sdl = surface(c.size.x, c.size.y);
    SurfaceHandle straight = surface(c.size.x + 5, c.size.y + 4);
    if (!sdl || !straight) continue;
    SDL_Rect src = c.src;
    if (SDL_BlitScaled(picture.get(), &src, sdl.get(), nullptr) != 0) continue;
    const int cx = c.size.x / 3, cy = (2 * c.size.y) / 3;
    for (SDL_Rect part :
         {SDL_Rect{0, 0, cx, cy}, SDL_Rect{cx, 0, c.size.x - cx, cy},
          SDL_Rect{0, cy, cx, c.size.y - cy}, SDL_Rect{cx, cy, c.size.x - cx, c.size.y - cy}})
      drawing.stretch(picture.get(), c.src, c.size, part, straight.get(), {3, 2});
    for (int y = 0; y < c.size.y; ++y)
      for (int x = 0; x < c.size.x; ++x) {
        ++probe.painted;
        probe.differ +=
            (at(straight.get(), x + 3, y + 2) & 0xffffff) != (at(sdl.get(), x, y) & 0xffffff);
      }
  }
  probe.matches = probe.differ == 0;
  return probe;
}

StraightPaths::Probe StraightPaths::probeQuad(StraightDrawing& drawing) {
  // Turned both ways, blended and not: the same pixels as SDL's triangles within a few levels,
  // or the same one a pixel away along the edges, for all but one in a hundred.
  struct Case {
    float turn, width, height;
    SDL_BlendMode blend;
  };
  const Case cases[] = {{0.35f, 70, 33, SDL_BLENDMODE_BLEND}, {-1.1f, 41, 57, SDL_BLENDMODE_NONE}};
  constexpr int kW = 160, kH = 120;
  constexpr Uint32 kBack = 0xff203040u;
  Probe probe;
  SurfaceHandle picture = probePicture(24, 12, [](int x) { return Uint32(x * 11); });
  if (!picture) return probe;
  int64_t expected = 0;
  bool drawn = true;
  for (const Case& c : cases) {
    SurfaceHandle sdl = surface(kW, kH), straight = surface(kW, kH);
    if (!sdl || !straight) continue;
    SDL_FillRect(sdl.get(), nullptr, kBack);
    SDL_FillRect(straight.get(), nullptr, kBack);
    const float cs = std::cos(c.turn), sn = std::sin(c.turn);
    const SDL_Color white{255, 255, 255, 255};
    auto corner = [&](float x, float y, float u, float v) {
      return SDL_Vertex{{80.3f + x * cs - y * sn, 60.6f + x * sn + y * cs}, white, {u, v}};
    };
    const float w = c.width / 2, h = c.height / 2;
    const SDL_Vertex corners[4] = {corner(-w, -h, 0, 0), corner(w, -h, 1, 0), corner(-w, h, 0, 1),
                                   corner(w, h, 1, 1)};
    {
      RendererHandle renderer(SDL_CreateSoftwareRenderer(sdl.get()));
      if (!renderer) continue;
      TextureHandle texture(SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture.get(), c.blend);
      const int indices[6] = {0, 1, 2, 1, 3, 2};
      if (SDL_RenderGeometry(renderer.get(), texture.get(), corners, 4, indices, 6) != 0) continue;
      SDL_RenderFlush(renderer.get());
    }
    expected += int64_t(c.width * c.height) / 2;
    drawn = drawing.quad(corners, picture.get(), c.blend, {0, 0, kW, kH}, straight.get()) && drawn;
    for (int y = 1; y < kH - 1; ++y)
      for (int x = 1; x < kW - 1; ++x) {
        const Uint32 mine = at(straight.get(), x, y);
        probe.painted += (mine & 0xffffff) != (kBack & 0xffffff);
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = gap(mine, at(sdl.get(), x + dx, y + dy)) <= 3;
        probe.differ += !near;
      }
  }
  probe.matches = drawn && probe.painted >= expected && probe.differ <= probe.painted / 100;
  return probe;
}

StraightPaths::Probe StraightPaths::probeFill(StraightDrawing& drawing) {
  // Every level of every channel under fills of a few colours and see-through levels: SDL's
  // pixels exactly, the rectangle's odd width and place included.
  struct Case {
    SDL_Color color;
    SDL_Rect r;
  };
  const Case cases[] = {{{200, 220, 240, 224}, {0, 0, 256, 2}},
                        {{37, 255, 0, 140}, {3, 0, 250, 2}},
                        {{255, 9, 128, 1}, {1, 1, 7, 1}},
                        {{90, 60, 30, 255}, {0, 0, 256, 2}}};
  Probe probe;
  for (const Case& c : cases) {
    SurfaceHandle sdl = surface(256, 2), straight = surface(256, 2);
    if (!sdl || !straight) continue;
    for (SDL_Surface* s : {sdl.get(), straight.get()})
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 256; ++x)
          at(s, x, y) = Uint32((x * 7 + y * 91) & 255) << 24 | Uint32(x) << 16 |
                        Uint32(255 - x) << 8 | Uint32((x * 3 + y * 128) & 255);
    {
      RendererHandle renderer(SDL_CreateSoftwareRenderer(sdl.get()));
      if (!renderer) continue;
      SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer.get(), c.color.r, c.color.g, c.color.b, c.color.a);
      if (SDL_RenderFillRect(renderer.get(), &c.r) != 0) continue;
      SDL_RenderFlush(renderer.get());
    }
    drawing.fill(c.r, c.color, straight.get());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 256; ++x) {
        ++probe.painted;
        probe.differ += at(straight.get(), x, y) != at(sdl.get(), x, y);
      }
  }
  probe.matches = probe.painted > 0 && probe.differ == 0;
  return probe;
}

StraightPaths StraightPaths::check(StraightDrawing& drawing, std::FILE* warnings) {
  StraightPaths paths;
  paths.stretchProbe_ = probeStretch(drawing);
  paths.quadProbe_ = probeQuad(drawing);
  paths.fillProbe_ = probeFill(drawing);
  paths.stretch_ = paths.stretchProbe_.matches;
  paths.quad_ = paths.quadProbe_.matches;
  paths.fill_ = paths.fillProbe_.matches;
  if (paths.stretch_ && paths.quad_ && paths.fill_) return paths;
  auto said = [](const char* what, const Probe& p) {
    return std::string(what) + " (" + std::to_string(p.differ) + " of " +
           std::to_string(p.painted) + " pixels differ)";
  };
  std::string off;
  if (!paths.stretch_) off = said("stretched pictures", paths.stretchProbe_);
  const auto also = [&](const char* what, const Probe& p) {
    off += (off.empty() ? "" : " and ") + said(what, p);
  };
  if (!paths.quad_) also("turned pictures", paths.quadProbe_);
  if (!paths.fill_) also("blended fills", paths.fillProbe_);
  SDL_version v{};
  SDL_GetVersion(&v);
  paths.warning_ = "fletch: SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                   std::to_string(v.patch) + " draws " + off +
                   " otherwise than the software renderer's own path; SDL draws them instead";
  if (warnings) std::fprintf(warnings, "%s\n", paths.warning_.c_str());
  return paths;
}

const StraightPaths& StraightPaths::ofThisSdl() {
  static const StraightPaths paths = [] {
    StraightDrawing drawing;
    return check(drawing);
  }();
  return paths;
}

}  // namespace fletch
