// Saves the last drawn frame as a PNG: read back from the renderer (or taken from the headless
// surface), written beside the target and renamed, so a failed write never leaves half a
// picture.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class ScreenshotWriter {
 public:
  // `frame` is the headless surface drawn into, or null for a window whose frame is the
  // render target `target` (or the window itself when that is null) of `size` pixels.
  // False, with `error` set, when the frame cannot be read or written.
  static bool save(SDL_Renderer& renderer, SDL_Surface* frame, SDL_Texture* target, glm::ivec2 size,
                   const std::filesystem::path& png, std::string* error);
};

}  // namespace fletch
