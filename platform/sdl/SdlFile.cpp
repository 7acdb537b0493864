#include "platform/sdl/SdlFile.h"

#include <SDL.h>

#include <memory>

namespace fletch {

namespace {

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwFile = std::unique_ptr<SDL_RWops, RwCloser>;

RwFile openForReading(const std::filesystem::path& file) {
  return RwFile(SDL_RWFromFile(file.string().c_str(), "rb"));
}

}  // namespace

std::optional<std::string> SdlFile::read(const std::filesystem::path& file) {
  RwFile rw = openForReading(file);
  if (!rw) return std::nullopt;
  std::string bytes;
  // The size it says is read straight into the string; whatever it did not say (a stream that
  // cannot tell, a file still growing) follows in pieces.
  if (Sint64 size = SDL_RWsize(rw.get()); size > 0) {
    bytes.resize(size_t(size));
    bytes.resize(SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()));
    if (bytes.size() < size_t(size)) return bytes;
  }
  char chunk[16384];
  while (size_t got = SDL_RWread(rw.get(), chunk, 1, sizeof chunk)) bytes.append(chunk, got);
  return bytes;
}

bool SdlFile::opens(const std::filesystem::path& file) {
  return openForReading(file) != nullptr;
}

std::optional<std::filesystem::path> SdlFile::executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return std::nullopt;
  std::filesystem::path folder(base);
  // SDL allocated this string, so SDL frees it, after `folder` has copied it.
  SDL_free(base);
  return folder;
}

}  // namespace fletch
