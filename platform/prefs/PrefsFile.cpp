#include "platform/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/core/JsonErrors.h"

namespace fletch {

namespace fs = std::filesystem;

namespace {

// A descriptor closed when it goes out of scope (closing also drops a flock).
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and says whether the close itself went well (a late write error shows here).
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// "STEP FILE: reason", with errno read at once, before anything else can change it.
std::string failure(const std::string& step, const fs::path& file) {
  int err = errno;
  return step + " " + quotePath(file.string()) + ": " + std::strerror(err);
}

bool writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

PrefsFile::PrefsFile(fs::path dir)
    : dir_(std::move(dir)),
      file_(dir_ / "prefs.json"),
      lock_(dir_ / "prefs.json.lock"),
      temp_(dir_ / "prefs.json.tmp") {}

std::optional<PrefsFile::Values> PrefsFile::parse(std::string_view text, std::string* problem) {
  if (problem) problem->clear();
  JsonProblem jp;
  std::optional<nlohmann::json> j = parseJson(text, &jp);
  if (!j || !j->is_object()) {
    if (problem) *problem = "is not a JSON object";
    return std::nullopt;
  }
  Values values;
  std::vector<std::string> leftOut;
  for (auto it = j->begin(); it != j->end(); ++it) {
    const auto& v = it.value();
    bool fits = v.is_number_integer() &&
                !(v.is_number_unsigned() &&
                  v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) &&
                v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (fits)
      values[it.key()] = int32_t(v.get<int64_t>());
    else
      leftOut.push_back(it.key());
  }
  if (!leftOut.empty() && problem) {
    // A few names say what is wrong; a file of thousands must not make a line as long.
    constexpr size_t kNamed = 5;
    std::string keys;
    for (size_t i = 0; i < std::min(leftOut.size(), kNamed); ++i)
      keys += (i ? ", " : "") + shortQuote(leftOut[i]);
    if (leftOut.size() > kNamed)
      keys += " and " + std::to_string(leftOut.size() - kNamed) + " more";
    *problem = (leftOut.size() == 1 ? "holds a value that is not a 32-bit integer under "
                                    : "holds values that are not 32-bit integers under ") +
               keys;
  }
  return values;
}

std::optional<std::string> PrefsFile::readFile(std::string* problem) {
  if (problem) problem->clear();
  // O_NOFOLLOW is not used here: a store kept behind a link by its owner still reads.
  // O_NONBLOCK: opening a pipe put in the store's place would wait for a writer forever.
  Fd fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    if (errno != ENOENT && problem) *problem = "cannot be read (" + failure("open", file_) + ")";
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    if (problem) *problem = "cannot be read (" + failure("stat", file_) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a pipe"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "a socket";
    if (problem) *problem = std::string("is not a regular file but ") + kind;
    return std::nullopt;
  }
  std::string text;
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (problem) *problem = "cannot be read (" + failure("read", file_) + ")";
      return std::nullopt;
    }
    if (n == 0) break;
    // Checked as it grows: the file may be growing while it is read.
    if (text.size() + size_t(n) > kMaxBytes) {
      if (problem) *problem = "is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
      return std::nullopt;
    }
    text.append(chunk, size_t(n));
  }
  return text;
}

std::optional<PrefsFile::Values> PrefsFile::read(std::string* problem) {
  std::optional<std::string> text = readFile(problem);
  if (!text) return std::nullopt;
  return parse(*text, problem);
}

fs::path PrefsFile::keepCopy(const std::string& text) const {
  for (int i = 0; i < 1000; ++i) {
    fs::path aside = asideName(i);
    // Made exclusively and never through a link, as the temporary file is.
    Fd fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) {
      if (errno == EEXIST) continue;
      return {};
    }
    if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close()) {
      ::unlink(aside.c_str());
      return {};
    }
    return aside;
  }
  return {};
}

fs::path PrefsFile::asideName(int i) const {
  return dir_ / ("prefs.json.corrupt" + (i ? "." + std::to_string(i) : std::string()));
}

fs::path PrefsFile::moveAside() const {
  std::error_code ec;
  fs::path aside;
  for (int i = 0;; ++i) {
    aside = asideName(i);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  return ec ? fs::path() : aside;
}

PrefsStorage::Commit PrefsFile::commit(const std::vector<PrefsOp>& ops,
                                       std::chrono::milliseconds wait) {
  Commit c;
  c.status = Commit::Status::Failed;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    // Said here: the lock file's open would only say that the folder is missing.
    c.error = "cannot make the folder " + quotePath(dir_.string()) + ": " + ec.message();
    return c;
  }
  // The lock file is never followed through a link, so a planted one cannot make us create
  // or lock a file elsewhere.
  Fd lock(::open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!lock) {
    c.error = failure("cannot open the lock file", lock_);
    return c;
  }
  // Tried, never waited on: another program may keep the lock for as long as it likes, and
  // the caller is a frame that must not stop.
  auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      c.error = failure("cannot lock", lock_);
      return c;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      c.status = Commit::Status::Busy;
      return c;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        deadline - now, std::chrono::microseconds(250)));
  }
  std::string problem;
  std::optional<std::string> text = readFile(&problem);
  std::optional<Values> stored = text ? parse(*text, &problem) : std::nullopt;
  Values values;
  if (stored) {
    values = std::move(*stored);
    if (!problem.empty()) {
      // Only the bad keys go; the file as it was is kept beside the store first.
      fs::path aside = keepCopy(*text);
      c.warning = "preferences file " + quotePath(file_.string()) + " " + problem +
                  "; left out, the other keys kept" +
                  (aside.empty() ? " (the file as it was could not be kept)"
                                 : "; the file as it was is kept in " + quotePath(aside.string()));
    }
  } else if (!problem.empty()) {
    fs::path aside = moveAside();
    c.warning = "preferences file " + quotePath(file_.string()) + " " + problem +
                (aside.empty() ? "; it could not be moved aside"
                               : "; moved aside to " + quotePath(aside.string()));
  }
  for (const PrefsOp& op : ops) c.outcomes.push_back(op.applyTo(values));
  if (!writeLocked(values, &c.error)) {
    c.outcomes.clear();
    return c;
  }
  c.status = Commit::Status::Stored;
  c.applied = ops.size();
  c.values = std::move(values);
  return c;
}

bool PrefsFile::writeLocked(const Values& values, std::string* error) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values) j[k] = v;
  std::string text = j.dump(2) + "\n";
  // Under the lock nobody else writes, so a temporary file here is what a crash left.
  if (::unlink(temp_.c_str()) != 0 && errno != ENOENT) {
    *error = failure("cannot remove the old temporary file", temp_);
    return false;
  }
  Fd fd(::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd) {
    *error = failure("cannot create", temp_);
    return false;
  }
  bool ok = true;
  if (!writeAll(fd.get(), text)) {
    *error = failure("cannot write", temp_);
    ok = false;
  } else if (::fsync(fd.get()) != 0) {
    *error = failure("cannot sync", temp_);
    ok = false;
  } else if (!fd.close()) {
    *error = failure("cannot close", temp_);
    ok = false;
  } else if (::rename(temp_.c_str(), file_.c_str()) != 0) {
    *error = failure("cannot rename the temporary file to", file_);
    ok = false;
  }
  if (!ok) {
    fd.close();
    ::unlink(temp_.c_str());
    return false;
  }
  // Makes the rename itself survive a power cut.
  Fd folder(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return true;
}

}  // namespace fletch
