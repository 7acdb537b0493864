// The preferences store: 32-bit integers under string keys, kept in prefs.json in the data
// folder. Every write goes to disk at once and atomically (see PrefsFile), so a crash
// mid-write leaves the previous file whole, and games sharing the folder keep each other's
// values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/prefs/PrefsFile.h"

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
  // Makes sure the file holds every value: writes again what an earlier write could not (a
  // full disk, say). Called when the app goes to the background, where the system may end it
  // without a word. True when nothing is owed.
  bool flush();
  // A value is stored in this run but not yet on disk.
  bool unsaved() const { return !pending_.empty(); }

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
  PrefsFile disk_;
  Log& log_;
  std::map<std::string, int32_t> values_;
  // Keys set since the last write that reached the file (kept for the next try on failure).
  PrefsFile::Values pending_;
};

}  // namespace fletch
