// Where scene, template, picture and sound files come from: the assets folder, with an
// in-memory overlay that tests use for small fixtures.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace fletch {

class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // Serves `text` for `path` ahead of the folder (tests).
  void put(const std::string& path, std::string text) {
    overlay_[path] = std::move(text);
    decoded_.erase(path);
  }
  // Stops serving `path` from the overlay.
  void drop(const std::string& path) {
    overlay_.erase(path);
    decoded_.erase(path);
  }
  // The file's text, or nothing when it does not exist. Paths are relative to the root and
  // may not climb out of it; such a path, or a folder, throws std::runtime_error.
  std::optional<std::string> readText(const std::string& path) const;
  // The file on disk for a relative path (throws for a path that climbs out of the root).
  std::filesystem::path resolve(const std::string& path) const;
  bool exists(const std::string& path) const;

  // The decoded asset of type T for `path`, made by `decode(path)` on first use and kept for
  // the store's life, so that each picture is decoded once however many objects use it.
  template <class T, class Decode>
  std::shared_ptr<const T> decoded(const std::string& path, Decode&& decode) {
    auto& slot = decoded_[path][std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<const T>(decode(path));
    return std::static_pointer_cast<const T>(slot);
  }

  // FLETCH_ASSETS when set; else found from the executable's folder: beside it, in
  // ../share/fletch/assets when installed, or in the source tree above a build folder; on
  // Android the APK's own assets.
  static std::filesystem::path defaultRoot();
  // The folders defaultRoot() looks in, in order, for messages when no assets are found there:
  // "FLETCH_ASSETS=DIR" when that is set.
  static std::string searchedRoots();
  // Whether the folder holds a scene file (true on Android, whose APK cannot be listed).
  bool holdsScenes() const;

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> overlay_;
  std::map<std::string, std::map<std::type_index, std::shared_ptr<const void>>> decoded_;
};

}  // namespace fletch
