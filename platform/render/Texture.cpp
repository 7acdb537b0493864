#include "platform/render/Texture.h"

#include <SDL.h>
#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/StderrCapture.h"
#include "platform/core/Systems.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlLibraries.h"

namespace fletch {

// One picture: decoded from `bytes` on first use, or adopted at once. The file's bytes stay
// (a fraction of the pixels' size), so that dropped pixels can be decoded again.
struct Texture::Pixels {
  std::string path;
  std::string bytes;  // empty for pixels drawn by code: those cannot be dropped
  mutable SurfaceHandle surface;
  mutable int width = 0, height = 0;
  mutable bool opaque = false;
  mutable bool tried = false;
  mutable std::string error;
  mutable std::vector<std::string> warnings;  // the decoder's, not yet logged
  mutable size_t counted = 0;                 // bytes of `surface` in the budget's count
  ~Pixels() { release(); }
  // Decodes the bytes unless `surface` holds them or they failed before; afterwards `surface`
  // (or `error`) holds the outcome.
  void decode() const;
  // Lets the decoded pixels go, and their share of the budget.
  void release() const;
};

namespace {

// The pixels decoded from picture files and held now, and how many they may be: across every
// picture of the run, so that no scene or template, however many pictures it names, can take
// the memory of the device.
size_t heldPixels = 0;
size_t pixelBudget = Texture::kPixelBudget;

}  // namespace

void Texture::Pixels::release() const {
  surface.reset();
  heldPixels -= counted;
  counted = 0;
}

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

// Width and height from the PNG's header chunk, which must come first: known before a byte of
// the pixels is decoded. Nothing when the header is not there (the decoder then says why).
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
  auto bigEndian = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return std::pair{bigEndian(16), bigEndian(20)};
}

// The fewest bytes of image data that the header's size, bit depth and colour type need once
// inflated (without the filter byte of each row), or 0 when the header does not say.
uint64_t leastImageData(const std::string& bytes, uint32_t w, uint32_t h) {
  if (bytes.size() < 26) return 0;
  const int depth = static_cast<unsigned char>(bytes[24]);
  int channels = 0;
  switch (static_cast<unsigned char>(bytes[25])) {
    case 0:  // grey
    case 3:  // palette
      channels = 1;
      break;
    case 4:  // grey and alpha
      channels = 2;
      break;
    case 2:  // RGB
      channels = 3;
      break;
    case 6:  // RGBA
      channels = 4;
      break;
    default:
      return 0;
  }
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return 0;
  return (uint64_t(w) * uint64_t(channels * depth) + 7) / 8 * h;
}

// Deflate writes at best 2 bits for 258 bytes of a repeat: no stream inflates to more than
// 1032 times its size (plus a few bytes of its last block).
constexpr uint64_t kMostInflation = 1032;
constexpr uint64_t kInflationSlack = 4096;

std::string sizeText(uint64_t bytes) {
  if (bytes >= (uint64_t(1) << 20)) return fmt::format("{:.0f} MiB", double(bytes) / (1 << 20));
  return fmt::format("{} KiB", (bytes + 1023) / 1024);
}

// The non-empty lines of a library's output, with control characters made visible: its
// text may quote bytes of the file.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text + "\n") {
    if (c == '\n') {
      if (!line.empty()) out.push_back(std::move(line));
      line.clear();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      line += c;
    } else if (c != '\r') {
      line += '?';
    }
  }
  return out;
}

// One pixel format for every picture, so the renderer never converts at draw time.
SDL_Surface* toArgb(SDL_Surface* decoded) {
  return SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

void Texture::Pixels::decode() const {
  if (surface || !error.empty() || (tried && bytes.empty())) return;
  const bool again = tried;
  tried = true;
  // Known from the header before the decoder takes any memory for it.
  if (auto size = pngSize(bytes)) {
    uint64_t claim = uint64_t(size->first) * size->second * 4;
    if (heldPixels + claim > pixelBudget) {
      error = "picture " + shortQuote(path) + " is not shown: its " + std::to_string(size->first) +
              " x " + std::to_string(size->second) + " pixels would take " + sizeText(claim) +
              ", past the " + sizeText(pixelBudget) + " that decoded pictures may take at once (" +
              sizeText(heldPixels) + " are held)";
      width = height = 0;
      return;
    }
  }
  // SDL_image is loaded at the first picture decoded.
  std::string unloaded;
  const ImageFunctions* image = SdlLibraries::image(&unloaded);
  if (!image) {
    error = "pictures are not shown: " + unloaded;
    width = height = 0;
    opaque = false;
    return;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // libpng prints its errors and warnings on standard error: they are caught here and said
  // through the game's log, with the picture they are about.
  StderrCapture capture;
  SurfaceHandle decoded(rw ? image->IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr);
  std::vector<std::string> said = lines(capture.finish());
  if (decoded) surface.reset(toArgb(decoded.get()));
  if (surface) {
    counted = size_t(surface->h) * size_t(surface->pitch);
    heldPixels += counted;
    if (again) return;  // the same pixels as the first time, already measured and reported
    width = surface->w;
    height = surface->h;
    opaque = allOpaque(surface.get());
    for (const std::string& line : said)
      warnings.push_back("picture " + shortQuote(path) + ": " + line);
  } else {
    std::string why = IMG_GetError();
    for (const std::string& line : said) why = line;  // the decoder's last word says most
    error = "picture " + shortQuote(path) + " is not a readable PNG file (" + why + ")";
    width = height = 0;
    opaque = false;
  }
}

std::shared_ptr<const Texture::Pixels> Texture::adopt(const std::string& name,
                                                      SDL_Surface* decoded) {
  SurfaceHandle argb(toArgb(decoded));
  if (!argb) throw FieldError("picture \"" + name + "\": " + SDL_GetError());
  auto p = std::make_shared<Pixels>();
  p->path = name;
  p->width = argb->w;
  p->height = argb->h;
  p->opaque = allOpaque(argb.get());
  p->surface = std::move(argb);
  p->tried = true;
  return p;
}

Texture Texture::load(AssetStore& assets, const std::string& path, int maxSide) {
  auto pixels = assets.decoded<Pixels>(path, [&assets, maxSide](const std::string& p) {
    std::optional<std::string> bytes;
    try {
      bytes = assets.readText(p);
    } catch (const std::exception& e) {
      throw FieldError(std::string("picture: ") + e.what());
    }
    if (!bytes) throw FieldError("picture " + shortQuote(p) + ": no such file");
    // PNG only, whatever else the bytes might decode as; the pixels wait until needed. The
    // signature's first four bytes, as SDL_image tells a PNG: its library is not loaded
    // before a picture is drawn.
    if (bytes->compare(0, 4, "\x89PNG") != 0)
      throw FieldError("picture " + shortQuote(p) +
                       " is not a readable PNG file (no PNG signature)");
    // A few megabytes can claim tens of gigabytes of pixels, more than the decoder survives
    // and more than any texture holds.
    if (auto size = pngSize(*bytes);
        size && (size->first > uint32_t(maxSide) || size->second > uint32_t(maxSide)))
      throw FieldError("picture " + shortQuote(p) + " is " + std::to_string(size->first) + " x " +
                       std::to_string(size->second) + " pixels; a texture side holds at most " +
                       std::to_string(maxSide));
    // A small file claiming a large picture would have the decoder take the memory of the
    // claim before it finds the data missing.
    if (auto size = pngSize(*bytes)) {
      uint64_t least = leastImageData(*bytes, size->first, size->second);
      if (least > kMostInflation * bytes->size() + kInflationSlack)
        throw FieldError("picture " + shortQuote(p) + " claims " + std::to_string(size->first) +
                         " x " + std::to_string(size->second) + " pixels, more than its " +
                         std::to_string(bytes->size()) + " bytes can hold");
    }
    auto out = std::make_shared<Pixels>();
    out->path = p;
    out->bytes = std::move(*bytes);
    return std::shared_ptr<const Pixels>(std::move(out));
  });
  return Texture(std::move(pixels));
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
  if (!pixels_) return 0;
  if (!pixels_->tried) pixels_->decode();
  return pixels_->width;
}
int Texture::height() const {
  if (!pixels_) return 0;
  if (!pixels_->tried) pixels_->decode();
  return pixels_->height;
}
bool Texture::opaque() const {
  if (!pixels_) return false;
  if (!pixels_->tried) pixels_->decode();
  return pixels_->opaque;
}
SDL_Surface* Texture::surface() const {
  if (!pixels_) return nullptr;
  pixels_->decode();
  return pixels_->surface.get();
}
void Texture::dropPixels() const {
  if (pixels_ && !pixels_->bytes.empty()) pixels_->release();
}
size_t Texture::heldPixelBytes() {
  return heldPixels;
}
size_t Texture::setPixelBudget(size_t bytes) {
  return std::exchange(pixelBudget, bytes);
}
bool Texture::decoded() const {
  return pixels_ && pixels_->tried;
}
bool Texture::holdsPixels() const {
  return pixels_ && pixels_->surface;
}
std::vector<std::string> Texture::takeWarnings() const {
  return pixels_ ? std::exchange(pixels_->warnings, {}) : std::vector<std::string>{};
}

const std::string& Texture::error() const {
  static const std::string none;
  return pixels_ ? pixels_->error : none;
}

void FieldCodec<Texture>::read(const nlohmann::json& j, Texture& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = Texture();
    return;
  }
  if (!j.is_string()) throw FieldError("expected a picture path such as \"textures/x.png\"");
  out = Texture::load(ctx.systems().assets, j.get<std::string>(),
                      ctx.systems().screen.maxTextureSide());
}

}  // namespace fletch
