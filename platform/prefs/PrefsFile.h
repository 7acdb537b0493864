// The preferences file on disk, shared safely by every game that uses the same folder.
// A write takes an advisory lock on prefs.json.lock beside the store (trying, never blocking
// the caller past its wait), reads the file as it is now, applies this game's updates to it,
// and replaces it atomically: a new file made exclusively (never through a link), synced,
// renamed over the old one, and the folder synced. Readers need no lock: a rename is seen
// whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsStorage.h"

namespace fletch {

class PrefsFile : public PrefsStorage {
 public:
  using Values = PrefsValues;
  // The store is a few keys: anything longer is not ours, and a device that never ends
  // (a link to /dev/zero) must not be read until memory runs out.
  static constexpr size_t kMaxBytes = size_t(1) << 20;

  explicit PrefsFile(std::filesystem::path dir);

  const std::filesystem::path& path() const { return file_; }

  // The values of a store's text, a JSON object of 32-bit integers. A key holding anything
  // else ("hard", 2.0, a number past the 32-bit limits) is left out and `problem` names it
  // (the values of the other keys still come back); text that is not a JSON object gives
  // nothing, with `problem` saying so. The browser's store reads its values by the same rule.
  static std::optional<Values> parse(std::string_view text, std::string* problem);

  std::string where() const override { return file_.string(); }

  // Reads the file without waiting: anything but a regular file (a folder, a pipe, a device)
  // and a file over kMaxBytes are problems. Nothing and no problem when there is no file yet;
  // values and a problem when some keys were left out (see parse).
  std::optional<Values> read(std::string* problem) override;

  // Moves a broken file aside under a free name (prefs.json.corrupt, .corrupt.1, ...), never
  // deleting it. Returns the new name, or empty when it could not be moved.
  std::filesystem::path moveAside() const;

  // Under the lock, tried until `wait` has passed: `ops` applied to the values stored now and
  // written back. A broken file met here is moved aside, and one with keys left out is copied
  // aside before the sound keys are written back; the warning says so.
  Commit commit(const std::vector<PrefsOp>& ops, std::chrono::milliseconds wait) override;

 private:
  // The file's text, with the checks of read().
  std::optional<std::string> readFile(std::string* problem);
  // Writes `text` beside the store under a free name (as moveAside picks it). Returns the
  // name, or empty when it could not be written.
  std::filesystem::path keepCopy(const std::string& text) const;
  // prefs.json.corrupt, then .corrupt.1, .corrupt.2...
  std::filesystem::path asideName(int i) const;
  bool writeLocked(const Values& values, std::string* error);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::filesystem::path lock_;
  std::filesystem::path temp_;
};

}  // namespace fletch
