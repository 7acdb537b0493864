// Whole files read through SDL_RWops, which opens the same relative path from a folder on a
// desktop and from the APK's assets on Android. No SDL type shows here, so the core's asset
// store reads through it without seeing SDL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fletch {

class SdlFile {
 public:
  // The file's bytes, or nothing when it cannot be opened (SDL_GetError() says why).
  static std::optional<std::string> read(const std::filesystem::path& file);
  // Whether the file can be opened for reading.
  static bool opens(const std::filesystem::path& file);
  // The folder of the running executable, or nothing where the system cannot say.
  static std::optional<std::filesystem::path> executableFolder();
};

}  // namespace fletch
