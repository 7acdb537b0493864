// The preferences file on disk, shared safely by every game that uses the same folder.
// A write takes an advisory lock on prefs.json.lock beside the store, reads the file as it is
// now, puts only this game's changes over it, and replaces it atomically: a new file made
// exclusively (never through a link), synced, renamed over the old one, and the folder synced.
// Readers need no lock: a rename is seen whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fletch {

class PrefsFile {
 public:
  using Values = std::map<std::string, int32_t>;

  explicit PrefsFile(std::filesystem::path dir);

  const std::filesystem::path& path() const { return file_; }

  // The values of a store's text: a JSON object of 32-bit integers. Nothing, with `problem`
  // set, for anything else.
  static std::optional<Values> parse(std::string_view text, std::string* problem);

  // Reads the file. Nothing and no problem when there is no file yet; nothing and a problem
  // when it cannot be read or parsed.
  std::optional<Values> read(std::string* problem) const;

  // Moves a broken file aside under a free name (prefs.json.corrupt, .corrupt.1, ...), never
  // deleting it. Returns the new name, or empty when it could not be moved.
  std::filesystem::path moveAside() const;

  // Under the lock: the stored values with `changes` put over them, written back. Returns what
  // the file now holds, or nothing with `error` naming the step and the system's reason.
  // A broken file met here is moved aside and `warning` says so.
  std::optional<Values> update(const Values& changes, std::string* error, std::string* warning);

 private:
  bool writeLocked(const Values& values, std::string* error);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::filesystem::path lock_;
  std::filesystem::path temp_;
};

}  // namespace fletch
