// SDL's C handles owned like any C++ object: each alias is a unique_ptr whose deleter is the
// library's own free function, so nothing in the engine frees a handle by hand.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/sdl/SdlLibraries.h"

namespace fletch {

template <auto Free>
struct SdlFree {
  template <class T>
  void operator()(T* handle) const {
    if (handle) Free(handle);
  }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;
using FontHandle = std::unique_ptr<TTF_Font, SdlFree<SdlLibraries::closeFont>>;
using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlFree<SdlLibraries::freeChunk>>;

}  // namespace fletch
