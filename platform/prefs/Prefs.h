// The preferences store: 32-bit integers under string keys, kept in prefs.json in the data
// folder (or another PrefsStorage). Every change is an update (PrefsOp) applied to the value
// stored now, under the store's lock, so games sharing the folder never lose each other's
// changes. The lock is only ever tried: while another program holds it, an update waits in a
// queue, this run reads its values with the queue applied at once, and the frame loop tries
// again every frame (pump). Writes are atomic (see PrefsFile): a crash mid-write leaves the
// previous file whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsOp.h"
#include "platform/prefs/PrefsStorage.h"

namespace fletch {

class Log;

class Prefs {
 public:
  // What became of a purchase (see purchase()).
  enum class Purchase : uint8_t {
    Pending,       // waiting for the store (another program holds its lock)
    Bought,        // paid and owned, on disk
    TooFewCoins,   // the coins stored did not cover the price; nothing changed
    AlreadyOwned,  // the bit was set already; nothing changed
    Failed,        // the store cannot be written (the error was logged); nothing changed
    Unknown,       // no purchase has this ticket
  };

  // How long the end of a run waits for another program to let go of the store.
  static constexpr std::chrono::milliseconds kFinalWait{2000};
  // How long a frame may try the store's lock (pump).
  static constexpr std::chrono::milliseconds kFrameBudget{2};

  // Reads <dataDir>/prefs.json. A corrupt or unreadable file is moved aside, never deleted,
  // with one warning; the store then starts empty.
  Prefs(std::filesystem::path dataDir, Log& log);
  // The same over any storage.
  Prefs(std::unique_ptr<PrefsStorage> storage, Log& log);
  // Ends the run's business with the store: finish(kFinalWait), unless already called.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The value this run sees: the one stored when last looked at, with this run's updates
  // still waiting applied over it. `fallback` when the key was never written.
  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
  // Changes whenever a value this run reads may have changed, and no two stores of the process
  // share one: a script that reads a key every frame keeps the value until it changes.
  uint64_t valuesStamp() const { return valuesStamp_; }

  // Updates. Each one is tried on the store at once; if the store is busy it waits for a
  // later pump(). Reads see it at once either way.
  // Sets the value, whatever is stored (a choice: the mode, the sound switch).
  void setInt(const std::string& key, int32_t value);
  // Adds `amount` to the stored value (coins earned), held at the 32-bit limits.
  void addInt(const std::string& key, int32_t amount);
  // Stores `value` if it is larger than the stored one (a best score).
  void maxInt(const std::string& key, int32_t value);
  // Sets bit `bit` (0 to 31) of the stored value (things owned). Throws std::invalid_argument
  // for a bit outside 0 to 31.
  void setBit(const std::string& key, int bit);
  // Buys bit `bit` of `bitsKey` for `price` coins of `coinsKey`, in one locked write: only if
  // the coins stored cover the price and the bit is not set yet; otherwise nothing changes.
  // Returns a ticket for purchaseStatus(). Throws std::invalid_argument for a negative price or
  // a bit outside 0 to 31.
  uint64_t purchase(const std::string& coinsKey, int32_t price, const std::string& bitsKey,
                    int bit);
  // The outcome of a purchase, Pending while it waits for the store (its local effect is
  // already in getInt, and goes again if the store refuses it).
  Purchase purchaseStatus(uint64_t ticket) const;

  // Called once a frame: tries the store again for updates kept waiting by another program's
  // lock, for at most `budget`. Updates kept by a write error wait for the next update or
  // flush() instead, so a broken folder does not log an error every frame.
  void pump(std::chrono::milliseconds budget);
  // Stores every update still owed, waiting up to `wait` for the lock. Called when the app goes
  // to the background, where the system may end it without a word. True when nothing is owed.
  bool flush(std::chrono::milliseconds wait = kFinalWait);
  // The end of the run: flush(wait), then one warning naming every value not stored.
  // True when nothing was lost. Later updates are still tried, but not waited for.
  bool finish(std::chrono::milliseconds wait = kFinalWait);
  // An update is applied in this run but not yet stored.
  bool unsaved() const { return !queue_.empty(); }
  // The keys of the updates not yet stored, each once, in the order first changed.
  std::vector<std::string> unsavedKeys() const;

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
  void update(PrefsOp op);
  // Tries to store the queue; true when nothing is owed afterwards. `quiet`: a write error is
  // kept for the caller to report instead of logged.
  bool commit(std::chrono::milliseconds wait, bool quiet);
  // values_ = the last values seen stored, with the queue applied.
  void recompute();
  void valuesChanged() { valuesStamp_ = ++lastStamp_; }

  std::filesystem::path file_;
  std::unique_ptr<PrefsStorage> storage_;
  Log& log_;
  PrefsValues stored_;  // as the store held them when last seen
  PrefsValues values_;  // what this run reads
  std::vector<PrefsOp> queue_;
  // A broken store seen at start is still to be put aside (the lock was busy).
  bool repairOwed_ = false;
  // The last try met another program's lock (pump tries again), not a write error.
  bool lastBusy_ = false;
  std::string lastError_;
  bool finished_ = false;
  uint64_t nextTicket_ = 1;
  std::map<uint64_t, Purchase> outcomes_;
  static inline uint64_t lastStamp_ = 0;
  uint64_t valuesStamp_ = ++lastStamp_;
};

}  // namespace fletch
