#include "platform/core/AssetStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fletch {

std::filesystem::path AssetStore::defaultRoot() {
  if (const char* env = std::getenv("FLETCH_ASSETS"); env && *env) return env;
  return std::filesystem::path(FLETCH_SOURCE_DIR) / "assets";
}

std::filesystem::path AssetStore::resolve(const std::string& path) const {
  std::filesystem::path rel = std::filesystem::path(path).lexically_normal();
  if (rel.is_absolute() || rel.empty() || *rel.begin() == "..")
    throw std::runtime_error("asset path \"" + path + "\" is outside the assets folder");
  return root_ / rel;
}

bool AssetStore::exists(const std::string& path) const {
  if (overlay_.count(path)) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(resolve(path), ec);
}

std::optional<std::string> AssetStore::readText(const std::string& path) const {
  if (auto it = overlay_.find(path); it != overlay_.end()) return it->second;
  std::filesystem::path file = resolve(path);
  // A folder opens like a file here and reads as nothing; say what it is instead.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw std::runtime_error("asset path \"" + path + "\" is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace fletch
