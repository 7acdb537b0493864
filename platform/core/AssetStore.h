// Where scene, template, picture and sound files come from: the assets folder, with an
// in-memory overlay that tests use for small fixtures.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fletch {

class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // Serves `text` for `path` ahead of the folder (tests).
  void put(const std::string& path, std::string text) { overlay_[path] = std::move(text); }
  // The file's text, or nothing when it does not exist. Paths are relative to the root and
  // may not climb out of it.
  std::optional<std::string> readText(const std::string& path) const;
  // The file on disk for a relative path (throws for a path that climbs out of the root).
  std::filesystem::path resolve(const std::string& path) const;
  bool exists(const std::string& path) const;

  // The assets folder next to the sources, or FLETCH_ASSETS when set.
  static std::filesystem::path defaultRoot();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> overlay_;
};

}  // namespace fletch
