// Where the preferences store keeps its values: the face that Prefs talks to, so another
// storage (a browser's database) can take the file's place. A storage applies a queue of
// updates (PrefsOp) to the values it holds now, all of them in one atomic step or none.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PrefsOp.h"

namespace fletch {

class PrefsStorage {
 public:
  struct Commit {
    enum class Status : uint8_t {
      Stored,  // the first `applied` updates are stored; `values` is what the storage holds now
      Busy,    // another program has the store: nothing changed yet, ask again later
      Failed,  // the storage cannot be written; `error` names the step and the reason
    };
    Status status = Status::Busy;
    size_t applied = 0;
    // One per applied update, in order.
    std::vector<PrefsOp::Outcome> outcomes;
    PrefsValues values;
    std::string error;
    // A broken store met on the way, kept aside (said once, as a warning).
    std::string warning;
  };

  virtual ~PrefsStorage() = default;

  // Names the store in messages (the file's path).
  virtual std::string where() const = 0;

  // The values stored now, without waiting for anyone. Nothing and no problem when the store
  // is still empty; nothing and a problem when it cannot be read or parsed; values and a
  // problem when some keys held values that are not 32-bit integers and were left out.
  virtual std::optional<PrefsValues> read(std::string* problem) = 0;

  // Applies `ops` in order to the values stored now, if the store can be had within `wait`
  // (zero: one try). Each call's `ops` begin with those of any earlier call that did not
  // report them stored, so a storage whose writes finish later (a browser's database) may
  // answer Busy while one is under way and report what it applied when it is done. An empty
  // queue still puts a broken store aside.
  virtual Commit commit(const std::vector<PrefsOp>& ops, std::chrono::milliseconds wait) = 0;
};

}  // namespace fletch
