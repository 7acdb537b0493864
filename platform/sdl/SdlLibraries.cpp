#include "platform/sdl/SdlLibraries.h"

#ifdef FLETCH_SDL_LIBRARIES_AT_FIRST_USE
#include "platform/sdl/SharedLibrary.h"
#endif

namespace fletch {

#ifdef FLETCH_SDL_LIBRARIES_AT_FIRST_USE

namespace {

// `find(library, table)` fills the table from the open library, false at the first function
// missing.
template <class Table, class Find>
std::optional<Table> loadTable(const std::string& file, std::string* error, Find find) {
  SharedLibrary library(file);
  Table table;
  if (library.isOpen() && find(library, table)) return table;
  if (error) *error = library.error();
  return std::nullopt;
}

#define FLETCH_FIND_ENTRY(name) library.find(#name, table.name)&&

}  // namespace

std::optional<MixerFunctions> SdlLibraries::loadMixer(const std::string& file, std::string* error) {
  return loadTable<MixerFunctions>(file, error, [](SharedLibrary& library, MixerFunctions& table) {
    return FLETCH_MIXER_FUNCTIONS(FLETCH_FIND_ENTRY) true;
  });
}

std::optional<ImageFunctions> SdlLibraries::loadImage(const std::string& file, std::string* error) {
  return loadTable<ImageFunctions>(file, error, [](SharedLibrary& library, ImageFunctions& table) {
    return FLETCH_IMAGE_FUNCTIONS(FLETCH_FIND_ENTRY) true;
  });
}

std::optional<TtfFunctions> SdlLibraries::loadTtf(const std::string& file, std::string* error) {
  return loadTable<TtfFunctions>(file, error, [](SharedLibrary& library, TtfFunctions& table) {
    return FLETCH_TTF_FUNCTIONS(FLETCH_FIND_ENTRY) true;
  });
}

namespace {

// A table loaded at its first use, once: a library that is not there stays not there for the
// rest of the run.
template <class Table>
struct LoadedOnce {
  using Load = std::optional<Table> (*)(const std::string& file, std::string* error);
  LoadedOnce(const char* file, Load load) { table = load(file, &error); }
  const Table* get(std::string* why) const {
    if (!table && why) *why = error;
    return table ? &*table : nullptr;
  }
  std::optional<Table> table;
  std::string error;
};

}  // namespace

const MixerFunctions* SdlLibraries::mixer(std::string* error) {
  static const LoadedOnce<MixerFunctions> loaded(kMixerFile, loadMixer);
  return loaded.get(error);
}

const ImageFunctions* SdlLibraries::image(std::string* error) {
  static const LoadedOnce<ImageFunctions> loaded(kImageFile, loadImage);
  return loaded.get(error);
}

const TtfFunctions* SdlLibraries::ttf(std::string* error) {
  static const LoadedOnce<TtfFunctions> loaded(kTtfFile, loadTtf);
  return loaded.get(error);
}

#else

// Linked with the game: the tables are the linked functions themselves.
#define FLETCH_LINKED_ENTRY(name) &::name,

const MixerFunctions* SdlLibraries::mixer(std::string*) {
  static constexpr MixerFunctions table{FLETCH_MIXER_FUNCTIONS(FLETCH_LINKED_ENTRY)};
  return &table;
}

const ImageFunctions* SdlLibraries::image(std::string*) {
  static constexpr ImageFunctions table{FLETCH_IMAGE_FUNCTIONS(FLETCH_LINKED_ENTRY)};
  return &table;
}

const TtfFunctions* SdlLibraries::ttf(std::string*) {
  static constexpr TtfFunctions table{FLETCH_TTF_FUNCTIONS(FLETCH_LINKED_ENTRY)};
  return &table;
}

#endif

void SdlLibraries::freeChunk(Mix_Chunk* chunk) {
  if (const MixerFunctions* mix = mixer()) mix->Mix_FreeChunk(chunk);
}

void SdlLibraries::closeFont(TTF_Font* font) {
  if (const TtfFunctions* t = ttf()) t->TTF_CloseFont(font);
}

}  // namespace fletch
