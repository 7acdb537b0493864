#include "platform/prefs/Prefs.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/JsonErrors.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsFile.h"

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
    log.info("moved the preferences from " + quotePath(old.string()) + " to " +
             quotePath(now.string()));
  else
    log.warning("cannot move the preferences from " + quotePath(old.string()) + " to " +
                quotePath(now.string()) + ": " + why + "; the old file is left where it is");
}

Prefs::Prefs(fs::path dataDir, Log& log) : Prefs(std::make_unique<PrefsFile>(dataDir), log) {}

Prefs::Prefs(std::unique_ptr<PrefsStorage> storage, Log& log)
    : file_(storage->where()), storage_(std::move(storage)), log_(log) {
  load();
}

Prefs::~Prefs() {
  if (!finished_) finish(kFinalWait);
}

void Prefs::load() {
  std::string problem;
  std::optional<PrefsValues> stored = storage_->read(&problem);
  // Some keys held values that are not ours to read: the others stay in play.
  const bool keysLeftOut = stored && !problem.empty();
  if (stored) stored_ = std::move(*stored);
  if (!problem.empty()) {
    if (!keysLeftOut) stored_.clear();
    const std::string outcome = keysLeftOut ? "; those keys are left out, the others kept"
                                            : "; starting with empty preferences";
    // Looked at again under the lock: another game may have replaced the file meanwhile, and
    // only a file that is still broken is put aside (kept for whoever wants to look at it).
    PrefsStorage::Commit c = storage_->commit({}, std::chrono::milliseconds(0));
    switch (c.status) {
      case PrefsStorage::Commit::Status::Stored:
        stored_ = std::move(c.values);
        if (!c.warning.empty())
          log_.warning(keysLeftOut ? c.warning : c.warning + ", starting with empty preferences");
        break;
      case PrefsStorage::Commit::Status::Busy:
        // Put aside by the first write that gets the lock.
        repairOwed_ = true;
        lastBusy_ = true;
        log_.warning("preferences file " + quotePath(file_.string()) + " " + problem + outcome);
        break;
      case PrefsStorage::Commit::Status::Failed:
        log_.warning("preferences file " + quotePath(file_.string()) + " " + problem +
                     " and cannot be replaced (" + c.error + ")" + outcome);
        break;
    }
  }
  values_ = stored_;
  valuesChanged();
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
  update(PrefsOp::set(key, value));
}

void Prefs::addInt(const std::string& key, int32_t amount) {
  update(PrefsOp::add(key, amount));
}

void Prefs::maxInt(const std::string& key, int32_t value) {
  update(PrefsOp::max(key, value));
}

void Prefs::setBit(const std::string& key, int bit) {
  update(PrefsOp::setBit(key, bit));
}

uint64_t Prefs::purchase(const std::string& coinsKey, int32_t price, const std::string& bitsKey,
                         int bit) {
  uint64_t ticket = nextTicket_++;
  update(PrefsOp::purchase(coinsKey, price, bitsKey, bit, ticket));
  return ticket;
}

Prefs::Purchase Prefs::purchaseStatus(uint64_t ticket) const {
  if (auto it = outcomes_.find(ticket); it != outcomes_.end()) return it->second;
  for (const PrefsOp& op : queue_)
    if (op.kind == PrefsOp::Kind::Purchase && op.ticket == ticket) return Purchase::Pending;
  return Purchase::Unknown;
}

void Prefs::update(PrefsOp op) {
  op.applyTo(values_);
  valuesChanged();
  queue_.push_back(std::move(op));
  commit(std::chrono::milliseconds(0), false);
}

void Prefs::pump(std::chrono::milliseconds budget) {
  if (lastBusy_) commit(budget, false);
}

bool Prefs::flush(std::chrono::milliseconds wait) {
  return commit(wait, false);
}

bool Prefs::finish(std::chrono::milliseconds wait) {
  finished_ = true;
  commit(wait, true);
  if (queue_.empty()) return true;
  std::string keys;
  for (const std::string& k : unsavedKeys()) keys += (keys.empty() ? "" : ", ") + k;
  std::string why = lastBusy_ ? fmt::format("another program held its lock for {:.1f} s",
                                            std::chrono::duration<double>(wait).count())
                              : lastError_;
  log_.warning("preferences not stored in " + quotePath(file_.string()) + ": " + keys + " (" + why +
               ")");
  return false;
}

std::vector<std::string> Prefs::unsavedKeys() const {
  std::vector<std::string> keys;
  auto note = [&keys](const std::string& k) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  };
  for (const PrefsOp& op : queue_) {
    note(op.key);
    if (op.kind == PrefsOp::Kind::Purchase) note(op.bitsKey);
  }
  return keys;
}

bool Prefs::commit(std::chrono::milliseconds wait, bool quiet) {
  if (queue_.empty() && !repairOwed_) return true;
  using Status = PrefsStorage::Commit::Status;
  PrefsStorage::Commit c = storage_->commit(queue_, wait);
  if (!c.warning.empty()) log_.warning(c.warning);
  lastBusy_ = c.status == Status::Busy;
  if (c.status == Status::Busy) return false;
  if (c.status == Status::Failed) {
    lastError_ = c.error;
    if (!quiet)
      log_.error("cannot write preferences to " + quotePath(file_.string()) + ": " + c.error +
                 " (the value is kept for this run only)");
    // A purchase does not wait for a folder that may never be writable: its caller hears now,
    // and its coins come back in this run's values.
    bool dropped = false;
    std::erase_if(queue_, [&](const PrefsOp& op) {
      if (op.kind != PrefsOp::Kind::Purchase) return false;
      outcomes_[op.ticket] = Purchase::Failed;
      return dropped = true;
    });
    if (dropped) recompute();
    return false;
  }
  lastError_.clear();
  repairOwed_ = false;
  size_t applied = std::min(c.applied, queue_.size());
  for (size_t i = 0; i < applied; ++i) {
    const PrefsOp& op = queue_[i];
    if (op.kind != PrefsOp::Kind::Purchase) continue;
    PrefsOp::Outcome o = i < c.outcomes.size() ? c.outcomes[i] : PrefsOp::Outcome::Done;
    outcomes_[op.ticket] = o == PrefsOp::Outcome::Done          ? Purchase::Bought
                           : o == PrefsOp::Outcome::TooFewCoins ? Purchase::TooFewCoins
                                                                : Purchase::AlreadyOwned;
  }
  queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(applied));
  stored_ = std::move(c.values);
  recompute();
  if (queue_.empty()) return true;
  // A storage whose writes finish later (a browser's database) stored only what it had been
  // handed when its write began: the rest goes now, not with whatever update comes next.
  if (applied > 0) return commit(std::chrono::milliseconds(0), quiet);
  lastBusy_ = true;  // stored none of it: the next frame asks again
  return false;
}

void Prefs::recompute() {
  values_ = stored_;
  for (const PrefsOp& op : queue_) op.applyTo(values_);
  valuesChanged();
}

}  // namespace fletch
