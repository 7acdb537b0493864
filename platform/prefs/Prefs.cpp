#include "platform/prefs/Prefs.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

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
    : dir_(std::move(dataDir)), file_(dir_ / "prefs.json"), log_(log) {
  load();
}

void Prefs::load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::string problem;
  {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
      problem = "cannot be read";
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      auto j = nlohmann::json::parse(ss.str(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        problem = "is not a JSON object";
      } else {
        for (auto it = j.begin(); it != j.end(); ++it) {
          const auto& v = it.value();
          if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
              v.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            problem = "holds a value that is not a 32-bit integer (key \"" + it.key() + "\")";
            break;
          }
          values_[it.key()] = int32_t(v.get<int64_t>());
        }
      }
    }
  }
  if (problem.empty()) return;
  values_.clear();
  // Keep the broken file for whoever wants to look at it; pick a name that is free.
  fs::path aside;
  for (int i = 0;; ++i) {
    aside = dir_ / ("prefs.json.corrupt" + (i ? "." + std::to_string(i) : std::string()));
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(file_, aside, ec);
  log_.warning("preferences file " + file_.string() + " " + problem + "; moved aside to " +
               aside.string() + ", starting with empty preferences");
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
  values_[key] = value;
  save();
}

bool Prefs::save() {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  fs::path tmp = dir_ / "prefs.json.tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) ok = false;
  if (ok) {
    // Make the rename itself durable.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  } else {
    ::unlink(tmp.c_str());
    log_.error("cannot write preferences to " + file_.string() + ": " + std::strerror(errno) +
               " (the value is kept for this run only)");
  }
  return ok;
}

}  // namespace fletch
