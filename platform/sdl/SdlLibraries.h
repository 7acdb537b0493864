// SDL_mixer, SDL_image and SDL_ttf, reached through tables of the functions the engine calls.
// On a Linux desktop each is loaded at its first use: Debian's builds of them bring some thirty
// further libraries (every codec, FreeType, HarfBuzz, GLib...), and mapping those costs every
// process milliseconds that a headless run, which neither sounds nor draws, would pay for
// nothing. Where the build links them (the web, Android, FLETCH_LINK_SDL_LIBRARIES) the tables
// hold the linked functions. Either way each entry is typed from the library's own header, so
// the compiler checks every call as it checks a direct one.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <optional>
#include <string>

// The functions of each library that the engine calls: the one list of their names.
// clang-format off
#define FLETCH_MIXER_FUNCTIONS(F) \
  F(Mix_OpenAudio) \
  F(Mix_CloseAudio) \
  F(Mix_QuerySpec) \
  F(Mix_AllocateChannels) \
  F(Mix_SetPostMix) \
  F(Mix_RegisterEffect) \
  F(Mix_MasterVolume) \
  F(Mix_Volume) \
  F(Mix_Playing) \
  F(Mix_PlayChannel) \
  F(Mix_HaltChannel) \
  F(Mix_LoadWAV_RW) \
  F(Mix_FreeChunk)
#define FLETCH_IMAGE_FUNCTIONS(F) \
  F(IMG_LoadTyped_RW) \
  F(IMG_SavePNG)
#define FLETCH_TTF_FUNCTIONS(F) \
  F(TTF_Init) \
  F(TTF_Quit) \
  F(TTF_OpenFontRW) \
  F(TTF_CloseFont) \
  F(TTF_FontHeight) \
  F(TTF_FontLineSkip) \
  F(TTF_SizeUTF8) \
  F(TTF_SetFontWrappedAlign) \
  F(TTF_RenderUTF8_Blended) \
  F(TTF_RenderUTF8_Blended_Wrapped)
// clang-format on

#define FLETCH_TABLE_ENTRY(name) decltype(&::name) name = nullptr;

namespace fletch {

struct MixerFunctions {
  FLETCH_MIXER_FUNCTIONS(FLETCH_TABLE_ENTRY)
};
struct ImageFunctions {
  FLETCH_IMAGE_FUNCTIONS(FLETCH_TABLE_ENTRY)
};
struct TtfFunctions {
  FLETCH_TTF_FUNCTIONS(FLETCH_TABLE_ENTRY)
};

class SdlLibraries {
 public:
  // Each library's functions, loaded at the first call (on the main thread); null when the
  // library or one of its functions cannot be had, with `error` set to why, naming the library
  // or the function (the same answer on every call).
  static const MixerFunctions* mixer(std::string* error = nullptr);
  static const ImageFunctions* image(std::string* error = nullptr);
  static const TtfFunctions* ttf(std::string* error = nullptr);

  // Deleters for the handles the libraries give out (only ever made once they are loaded).
  static void freeChunk(Mix_Chunk* chunk);
  static void closeFont(TTF_Font* font);

#ifdef FLETCH_SDL_LIBRARIES_AT_FIRST_USE
  // The names the system's loader is asked for.
  static constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
  static constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";
  static constexpr const char* kTtfFile = "libSDL2_ttf-2.0.so.0";

  // A table loaded from `file`; nothing (with `error` set) when the file or one of the
  // table's functions is not there.
  static std::optional<MixerFunctions> loadMixer(const std::string& file, std::string* error);
  static std::optional<ImageFunctions> loadImage(const std::string& file, std::string* error);
  static std::optional<TtfFunctions> loadTtf(const std::string& file, std::string* error);
#endif
};

}  // namespace fletch
