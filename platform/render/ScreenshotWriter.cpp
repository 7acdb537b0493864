#include "platform/render/ScreenshotWriter.h"

#include <system_error>

#include "platform/sdl/SdlLibraries.h"

namespace fletch {

namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// The frame as an opaque surface (screenshots drop the alpha channel), or null.
SurfaceHandle readFrame(SDL_Renderer& renderer, SDL_Surface* frame, SDL_Texture* target,
                        glm::ivec2 size, std::string* error) {
  if (frame) {
    // Runs the commands still queued in the renderer, so the surface holds the whole frame before
    // it is copied.
    SDL_RenderFlush(&renderer);
    SurfaceHandle copy(SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_XRGB8888, 0));
    if (!copy) fail(error, std::string("cannot hold the frame: ") + SDL_GetError());
    return copy;
  }
  SurfaceHandle copy(
      SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!copy) {
    fail(error, std::string("cannot hold the frame: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads from the current render target, so the kept frame is bound for the read and unbound
  // before the result is checked.
  if (target) SDL_SetRenderTarget(&renderer, target);
  int rc =
      SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, copy->pixels, copy->pitch);
  if (target) SDL_SetRenderTarget(&renderer, nullptr);
  if (rc != 0) {
    fail(error, std::string("cannot read the frame back: ") + SDL_GetError());
    return nullptr;
  }
  return copy;
}

}  // namespace

bool ScreenshotWriter::save(SDL_Renderer& renderer, SDL_Surface* frame, SDL_Texture* target,
                            glm::ivec2 size, const std::filesystem::path& png, std::string* error) {
  SurfaceHandle pixels = readFrame(renderer, frame, target, size, error);
  if (!pixels) return false;
  std::filesystem::path part = png;
  part += ".part";
  std::string unloaded;
  const ImageFunctions* image = SdlLibraries::image(&unloaded);
  if (!image) return fail(error, "cannot write \"" + png.string() + "\": " + unloaded);
  int rc = image->IMG_SavePNG(pixels.get(), part.string().c_str());
  std::string why = rc != 0 ? IMG_GetError() : "";
  std::error_code ec;
  if (rc == 0) {
    std::filesystem::rename(part, png, ec);
    if (ec) why = ec.message();
  }
  if (rc != 0 || ec) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return fail(error, "cannot write \"" + png.string() + "\": " + why);
  }
  return true;
}

}  // namespace fletch
