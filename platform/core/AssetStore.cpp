#include "platform/core/AssetStore.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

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

// Beside the executable (a packed build), in the share folder of an installed one, or in the
// source tree above a build folder (build/release/fletch) during development; else the
// working folder's.
std::vector<fs::path> candidateRoots() {
  std::vector<fs::path> out;
  if (std::optional<fs::path> folder = SdlFile::executableFolder()) {
    const fs::path& exe = *folder;
    for (const fs::path& c : {exe / "assets", exe / ".." / "share" / "fletch" / "assets",
                              exe / ".." / "assets", exe / ".." / ".." / "assets"})
      out.push_back(c.lexically_normal());
  }
  out.push_back("assets");
  return out;
}
#endif

}  // namespace

fs::path AssetStore::defaultRoot() {
  if (const char* env = std::getenv("FLETCH_ASSETS"); env && *env) return env;
#if defined(__ANDROID__)
  // Relative paths name files inside the APK's assets folder.
  return {};
#else
  std::vector<fs::path> candidates = candidateRoots();
  for (const fs::path& candidate : candidates)
    if (holdsAssets(candidate)) return candidate;
  return candidates.back();
#endif
}

std::string AssetStore::searchedRoots() {
  if (const char* env = std::getenv("FLETCH_ASSETS"); env && *env)
    return "FLETCH_ASSETS=" + shortQuote(env, 200);
#if defined(__ANDROID__)
  return "the app's own assets";
#else
  std::string out;
  std::error_code ec;
  for (const fs::path& c : candidateRoots()) {
    fs::path shown = c.is_absolute() ? c : fs::absolute(c, ec).lexically_normal();
    out += (out.empty() ? "" : ", ") + shortQuote(shown.string(), 200);
  }
  return out;
#endif
}

bool AssetStore::holdsScenes() const {
#if defined(__ANDROID__)
  return true;
#else
  for (const auto& [path, text] : overlay_)
    if (path.rfind("scenes/", 0) == 0) return true;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) return true;
  return false;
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
