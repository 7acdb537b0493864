#include "platform/core/AssetStore.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/JsonErrors.h"
#include "platform/sdl/SdlFile.h"

namespace fletch {

namespace fs = std::filesystem;

namespace {

#if !defined(__ANDROID__)
bool holdsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "project.json", ec);
}
#endif

}  // namespace

fs::path AssetStore::defaultRoot() {
  if (const char* env = std::getenv("FLETCH_ASSETS"); env && *env) return env;
#if defined(__ANDROID__)
  // Relative paths name files inside the APK's assets folder.
  return {};
#else
  // Beside the executable (a packed build), in the share folder of an installed one, or in
  // the source tree above a build folder (build/release/fletch) during development.
  if (std::optional<fs::path> folder = SdlFile::executableFolder()) {
    const fs::path& exe = *folder;
    for (const fs::path& candidate : {exe / "assets", exe / ".." / "share" / "fletch" / "assets",
                                      exe / ".." / "assets", exe / ".." / ".." / "assets"})
      if (holdsAssets(candidate)) return candidate.lexically_normal();
  }
  return "assets";
#endif
}

fs::path AssetStore::resolve(const std::string& path) const {
  fs::path rel = fs::path(path).lexically_normal();
  if (rel.is_absolute() || rel.empty() || *rel.begin() == "..")
    throw std::runtime_error("asset path " + shortQuote(path) + " is outside the assets folder");
  return root_ / rel;
}

bool AssetStore::exists(const std::string& path) const {
  if (overlay_.count(path)) return true;
#if !defined(__ANDROID__)
  // A folder opens as a stream on Linux; it is no asset.
  std::error_code ec;
  if (fs::is_directory(resolve(path), ec)) return false;
#endif
  // Through SDL_RWops, which also reads the APK's assets on Android.
  return SdlFile::opens(resolve(path));
}

std::optional<std::string> AssetStore::readText(const std::string& path) const {
  if (auto it = overlay_.find(path); it != overlay_.end()) return it->second;
  fs::path file = resolve(path);
#if !defined(__ANDROID__)
  // A folder opens like a file here and reads as nothing; say what it is instead.
  std::error_code ec;
  if (fs::is_directory(file, ec))
    throw std::runtime_error("asset path " + shortQuote(path) + " is a folder, not a file");
#endif
  return SdlFile::read(file);
}

}  // namespace fletch
