#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

struct Texture::Pixels {
  std::string path;
  SurfaceHandle surface;
  bool opaque = false;
};

namespace {

bool allOpaque(SDL_Surface* s) {
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

std::shared_ptr<const Texture::Pixels> Texture::adopt(const std::string& name,
                                                      SDL_Surface* decoded) {
  // One pixel format for every picture, so the renderer never converts at draw time.
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) throw FieldError("picture \"" + name + "\": " + SDL_GetError());
  auto p = std::make_shared<Pixels>();
  p->path = name;
  p->opaque = allOpaque(argb.get());
  p->surface = std::move(argb);
  return p;
}

Texture Texture::load(AssetStore& assets, const std::string& path) {
  auto pixels = assets.decoded<Pixels>(path, [&assets](const std::string& p) {
    std::optional<std::string> bytes;
    try {
      bytes = assets.readText(p);
    } catch (const std::exception& e) {
      throw FieldError(std::string("picture: ") + e.what());
    }
    if (!bytes) throw FieldError("picture \"" + p + "\": no such file");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (!rw) throw FieldError("picture \"" + p + "\": " + SDL_GetError());
    // Typed load: PNG only, whatever else the bytes might decode as.
    SurfaceHandle decoded(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!decoded)
      throw FieldError("picture \"" + p + "\" is not a readable PNG file (" + IMG_GetError() + ")");
    return adopt(p, decoded.get());
  });
  return Texture(std::move(pixels));
}

Texture Texture::load(const std::string& path) {
  return load(Engine::current().assets(), path);
}

Texture Texture::fromSurface(const std::string& name, SDL_Surface* surface) {
  if (!surface) throw FieldError("picture \"" + name + "\": no pixels");
  return Texture(adopt(name, surface));
}

const std::string& Texture::path() const {
  static const std::string none;
  return pixels_ ? pixels_->path : none;
}
int Texture::width() const {
  return pixels_ ? pixels_->surface->w : 0;
}
int Texture::height() const {
  return pixels_ ? pixels_->surface->h : 0;
}
bool Texture::opaque() const {
  return pixels_ && pixels_->opaque;
}
SDL_Surface* Texture::surface() const {
  return pixels_ ? pixels_->surface.get() : nullptr;
}

void FieldCodec<Texture>::read(const nlohmann::json& j, Texture& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = Texture();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a picture path such as \"textures/x.png\"");
  out = Texture::load(ctx.engine().assets(), j.get<std::string>());
}

}  // namespace fletch
