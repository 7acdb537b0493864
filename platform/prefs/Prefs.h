// The preferences store: 32-bit integers under string keys, kept in prefs.json in the data
// folder. Every write goes to disk at once and atomically (temporary file, flush, rename),
// so a crash mid-write leaves the previous file whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace fletch {

class Log;

class Prefs {
 public:
  // Reads <dataDir>/prefs.json. A corrupt or unreadable file is moved aside, never deleted,
  // with one warning; the store then starts empty.
  Prefs(std::filesystem::path dataDir, Log& log);

  // The stored value, or `fallback` when the key was never written.
  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
  // Stores the value and writes the file through.
  void setInt(const std::string& key, int32_t value);

  const std::filesystem::path& file() const { return file_; }

  // The store's folder when --data-dir is not given: SDL's per-user folder
  // ($XDG_DATA_HOME/fletch/fletch or ~/.local/share/fletch/fletch on Linux, the app's
  // internal storage on Android).
  static std::filesystem::path defaultDataDir();
  // Moves a store left by earlier builds ($XDG_DATA_HOME/fletch/prefs.json or
  // ~/.local/share/fletch/prefs.json) into `dataDir`, once: only when `dataDir` has none.
  static void adoptLegacyStore(const std::filesystem::path& dataDir, Log& log);

 private:
  void load();
  bool save();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, int32_t> values_;
};

}  // namespace fletch
