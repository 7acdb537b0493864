#include "platform/prefs/Prefs.h"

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

fs::path Prefs::defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "fletch";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "fletch";
  return fs::current_path() / ".fletch";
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
