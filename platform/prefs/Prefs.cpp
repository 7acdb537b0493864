#include "platform/prefs/Prefs.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace fletch {

namespace fs = std::filesystem;

namespace {

// Where builds before the move to SDL's folder kept the store (Linux desktops only).
fs::path legacyDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "fletch";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "fletch";
  return {};
}

// Moves the store from `from` into `to`; rename when both sit on one file system, else a
// copy that is synced before the old file goes, so a crash in between leaves two copies,
// never none.
bool moveStore(const fs::path& from, const fs::path& to, std::string* why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) {
    *why = ec.message();
    return false;
  }
  fs::path part = to;
  part += ".moving";
  if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
    *why = ec.message();
    return false;
  }
  int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  fs::rename(part, to, ec);
  if (ec) {
    *why = ec.message();
    fs::remove(part, ec);
    return false;
  }
  fs::remove(from, ec);
  return true;
}

}  // namespace

fs::path Prefs::defaultDataDir() {
  // SDL's per-user folder: the XDG data folder on Linux, the app's internal storage on
  // Android. SDL makes it when it is missing.
  if (char* pref = SDL_GetPrefPath("fletch", "fletch")) {
    fs::path dir = fs::path(pref).lexically_normal();
    SDL_free(pref);
    // SDL ends the folder with a separator.
    return dir.has_filename() ? dir : dir.parent_path();
  }
  return fs::current_path() / ".fletch";
}

void Prefs::adoptLegacyStore(const fs::path& dataDir, Log& log) {
  fs::path old = legacyDataDir();
  if (old.empty()) return;
  old /= "prefs.json";
  fs::path now = dataDir / "prefs.json";
  std::error_code ec;
  if (fs::equivalent(old, now, ec) || !fs::is_regular_file(old, ec) || fs::exists(now, ec)) return;
  fs::create_directories(dataDir, ec);
  std::string why;
  if (moveStore(old, now, &why))
    log.info("moved the preferences from " + old.string() + " to " + now.string());
  else
    log.warning("cannot move the preferences from " + old.string() + " to " + now.string() + ": " +
                why + "; the old file is left where it is");
}

Prefs::Prefs(fs::path dataDir, Log& log)
    : dir_(std::move(dataDir)), file_(dir_ / "prefs.json"), disk_(dir_), log_(log) {
  load();
}

void Prefs::load() {
  std::string problem;
  if (auto stored = disk_.read(&problem)) values_ = std::move(*stored);
  if (problem.empty()) return;
  values_.clear();
  // Looked at again under the lock: another game may have replaced the file meanwhile, and
  // only a file that is still broken is moved aside (kept for whoever wants to look at it).
  std::string error, warning;
  if (auto now = disk_.update({}, &error, &warning)) {
    values_ = std::move(*now);
    if (!warning.empty()) log_.warning(warning + ", starting with empty preferences");
    return;
  }
  log_.warning("preferences file " + file_.string() + " " + problem + " and cannot be replaced (" +
               error + "); starting with empty preferences");
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
  values_[key] = value;
  pending_[key] = value;
  save();
}

bool Prefs::flush() {
  return pending_.empty() || save();
}

bool Prefs::save() {
  // Only this game's changes go over what the file holds now, so games sharing the folder
  // keep each other's values; what the others stored is taken in on the way.
  std::string error, warning;
  std::optional<PrefsFile::Values> stored = disk_.update(pending_, &error, &warning);
  if (!warning.empty()) log_.warning(warning);
  if (!stored) {
    log_.error("cannot write preferences to " + file_.string() + ": " + error +
               " (the value is kept for this run only)");
    return false;
  }
  pending_.clear();
  values_ = std::move(*stored);
  return true;
}

}  // namespace fletch
